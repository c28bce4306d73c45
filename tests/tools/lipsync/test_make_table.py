"""The lip-sync table's script run as tools/README.md says: by its own name, writing the
tracked table itself, and leaving the file as it was when a run fails."""
import importlib.util
import os
import stat
import subprocess
import sys
import tempfile
import unittest
from unittest import mock

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
SCRIPT = os.path.join(ROOT, "tools", "lipsync", "make_table.py")
TABLE = os.path.join(ROOT, "game", "talk", "LipSyncLists.inc")


def load_script():
    spec = importlib.util.spec_from_file_location("make_table", SCRIPT)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


class MakeTableTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.out = os.path.join(self.folder.name, "LipSyncLists.inc")
        with open(self.out, "w") as f:
            f.write("the table as it was\n")

    def tearDown(self):
        self.folder.cleanup()

    def read_out(self):
        with open(self.out) as f:
            return f.read()

    def leftovers(self):
        return sorted(n for n in os.listdir(self.folder.name) if n != "LipSyncLists.inc")

    def test_run_by_its_own_name_it_writes_the_tracked_table_again(self):
        self.assertTrue(os.access(SCRIPT, os.X_OK), "stored without its run bit")
        subprocess.run([SCRIPT, "--out", self.out], check=True, stderr=subprocess.DEVNULL)
        with open(TABLE) as f:
            self.assertEqual(f.read(), self.read_out())
        self.assertEqual([], self.leftovers())

    def test_a_run_that_fails_leaves_the_file_as_it_was(self):
        module = load_script()
        failures = {
            "no table found": lambda: mock.patch.object(module, "split_lengths", side_effect=ValueError("none")),
            "the file cannot be replaced": lambda: mock.patch.object(module.os, "replace",
                                                                     side_effect=OSError("read-only")),
        }
        for name, failure in failures.items():
            with self.subTest(name), failure(), mock.patch.object(sys, "argv", ["make_table.py", "--out", self.out]), \
                    mock.patch("sys.stderr"):
                with self.assertRaises((SystemExit, OSError)):
                    module.main()
            self.assertEqual("the table as it was\n", self.read_out())
            self.assertEqual([], self.leftovers())

    def test_a_bad_command_line_writes_nothing(self):
        # The table goes in by a rename: given a pipe or a device (/dev/full), it took its place.
        pipe = os.path.join(self.folder.name, "pipe")
        os.mkfifo(pipe)
        cases = {
            "a seed that is no number": (["--seed", "x", "--out", self.out], "--seed"),
            "an empty path": (["--out", ""], '--out "": an empty path names no file'),
            "a folder": (["--out", self.folder.name], "--out %s: not a file" % os.path.realpath(self.folder.name)),
            "a pipe": (["--out", pipe], "--out %s: not a file" % os.path.realpath(pipe)),
        }
        for name, (words, said) in cases.items():
            with self.subTest(name):
                result = subprocess.run([sys.executable, SCRIPT] + words, capture_output=True, text=True)
                self.assertNotEqual(0, result.returncode)
                self.assertIn(said, result.stderr)
                self.assertNotIn("Traceback", result.stderr)
        self.assertEqual("the table as it was\n", self.read_out())
        self.assertTrue(stat.S_ISFIFO(os.lstat(pipe).st_mode), "the pipe was replaced")
        self.assertEqual(["pipe"], self.leftovers())

    def test_help_is_the_usage_on_standard_output_and_said_when_it_cannot_be_written(self):
        shown = subprocess.run([sys.executable, SCRIPT, "--help"], capture_output=True, text=True)
        self.assertEqual(0, shown.returncode)
        self.assertTrue(shown.stdout.startswith("usage: make_table.py [-h] [--seed SEED] [--out OUT]\n"))
        self.assertIn("  -h, --help   show this help message and exit\n", shown.stdout)
        with open("/dev/full", "w") as full:
            lost = subprocess.run([sys.executable, SCRIPT, "--help"], stdout=full, stderr=subprocess.PIPE, text=True)
        self.assertEqual(1, lost.returncode)
        self.assertEqual("make_table.py: cannot write to standard output (No space left on device)\n", lost.stderr)
        self.assertEqual("the table as it was\n", self.read_out())

    def test_a_link_is_written_through_and_stays_a_link(self):
        link = os.path.join(self.folder.name, "link.inc")
        os.symlink("LipSyncLists.inc", link)
        subprocess.run([SCRIPT, "--out", link], check=True, stderr=subprocess.DEVNULL)
        self.assertTrue(os.path.islink(link))
        with open(TABLE) as f:
            self.assertEqual(f.read(), self.read_out())

    def test_a_folder_it_cannot_write_in_is_said_in_words(self):
        result = subprocess.run([sys.executable, SCRIPT, "--out", os.path.join(self.folder.name, "no", "x.inc")],
                                capture_output=True, text=True)
        self.assertEqual(1, result.returncode)
        self.assertIn("make_table.py: cannot write ", result.stderr)
        self.assertIn("(No such file or directory); nothing was written", result.stderr)
        self.assertNotIn("Traceback", result.stderr)


if __name__ == "__main__":
    unittest.main()
