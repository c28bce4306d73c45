"""The include check's compiled side (scripts/layers/): its rules on lists of opened files,
its readings of what the compiler says, and, where a compiler is at hand, the launcher
around a real compile. Run by hand: python3 -B -m unittest discover -s tests/layering"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CHECKER = os.path.join(ROOT, "scripts", "layers")
sys.path.insert(0, CHECKER)
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import launcher  # noqa: E402
import opened  # noqa: E402
import traced  # noqa: E402
from opened import COMMAND_LINE, SOURCE, Opened, Places  # noqa: E402
from test_rules import SMALL, TARGETS, small, whole  # noqa: E402
from walls import Walls  # noqa: E402

PLACES = Places("/p", "/p/build")
WINDOW = "it is a window-system or device header, which only the platform includes"
CROSSED = "mw_core links only mw_math, mwplatform, not mw_scene"
HALVES = "only the _pf halves of classes include platform/ headers"
PRIVATE = "it is in the private half of mwplatform, which only its own sources see"
PCH = "/p/build/engine/CMakeFiles/mw_core.dir/cmake_pch.hxx"
UNITY = "/p/build/engine/CMakeFiles/mw_core.dir/Unity/unity_0_cxx.cxx"


def seen(name: str) -> Opened:
    """A file the source included, named as it is."""
    return Opened(name, name, SOURCE)


class OpenedTest(unittest.TestCase):
    def refused(self, library: str, source: str, entries: list, opened_files: "set | None" = None) -> list:
        return [(refusal.entry, refusal.library, refusal.reason)
                for refusal in opened.judge(small(), PLACES, library, source, entries, opened_files)]

    def test_each_include_is_judged_by_real_paths_as_its_includer_library(self):
        # what | library | source | entries | refusals (entry, library, reason)
        cases = [
            ("its own header through its include folder", "mw_core", "/p/engine/core/Core.cpp",
             [Opened("include/mw_core-PUBLIC/engine/core/Core.h", "/p/engine/core/Core.h", SOURCE)], []),
            ("another layer's header", "mw_core", "/p/engine/core/Core.cpp",
             [seen("/p/engine/scene/Scene.h")], [(0, "mw_core", CROSSED)]),
            ("a header reached from one of its own", "mw_scene", "/p/engine/scene/Scene.cpp",
             [seen("/p/engine/core/Core.h"), Opened("/p/engine/scene/Scene.h", "/p/engine/scene/Scene.h", 0)],
             [(1, "mw_core", CROSSED)]),
            ("the private half", "mw_input", "/p/engine/input/Pad_pf.cpp",
             [seen("/p/platform/DeviceDriver.h")], [(0, "mw_input", PRIVATE)]),
            ("a platform header outside a half", "mw_input", "/p/engine/input/Pad.cpp",
             [seen("/p/platform/Device.h")], [(0, "mw_input", HALVES)]),
            ("a platform header from a half", "mw_input", "/p/engine/input/Pad_pf.cpp",
             [seen("/p/platform/Device.h")], []),
            ("the platform's own includes", "mw_input", "/p/engine/input/Pad_pf.cpp",
             [seen("/p/platform/Device.h"), Opened("/p/platform/DeviceDriver.h", "/p/platform/DeviceDriver.h", 0),
              Opened("/usr/include/SDL2/SDL.h", "/usr/include/SDL2/SDL.h", 1)], []),
            ("a device header by a name through /proc", "mw_core", "/p/engine/core/Core.cpp",
             [Opened("/proc/self/root/usr/include/SDL2/SDL.h", "/usr/include/SDL2/SDL.h", SOURCE)],
             [(0, "mw_core", WINDOW)]),
            ("a device header by a link in its own folder", "mw_core", "/p/engine/core/Core.cpp",
             [Opened("/p/engine/core/Window.h", "/usr/include/SDL2/SDL.h", SOURCE)], [(0, "mw_core", WINDOW)]),
            ("a system header including a device header", "mw_core", "/p/engine/core/Core.cpp",
             [seen("/usr/include/GLES/gl.h"), Opened("/usr/include/X11/Xlib.h", "/usr/include/X11/Xlib.h", 0)], []),
            ("a system header taken to include a project header", "mw_core", "/p/engine/core/Core.cpp",
             [seen("/usr/include/vector"), Opened("/p/engine/scene/Scene.h", "/p/engine/scene/Scene.h", 0)],
             [(1, "mw_core", CROSSED)]),
            ("a project header reached through two headers outside the tree", "mw_core", "/p/engine/core/Core.cpp",
             [seen("/opt/x/A.h"), Opened("/opt/x/B.h", "/opt/x/B.h", 0),
              Opened("/p/engine/scene/Scene.h", "/p/engine/scene/Scene.h", 1)],
             [(2, "mw_core", CROSSED)]),
            ("the same through two headers outside the tree from a project header", "mw_core",
             "/p/engine/core/Core.cpp",
             [seen("/p/engine/core/Core.h"), Opened("/opt/x/A.h", "/opt/x/A.h", 0),
              Opened("/opt/x/B.h", "/opt/x/B.h", 1), Opened("/p/platform/DeviceDriver.h", "/p/platform/DeviceDriver.h", 2)],
             [(3, "mw_core", HALVES), (3, "mw_core", PRIVATE)]),
            ("a file behind the walls that no library holds, as the object's library", "mw_core",
             "/p/engine/core/Core.cpp",
             [seen("/p/engine/extra/Extra.h"), Opened("/p/engine/scene/Scene.h", "/p/engine/scene/Scene.h", 0),
              Opened("/usr/include/termios.h", "/usr/include/termios.h", 0)],
             [(0, "mw_core", "no library publishes it"), (1, "mw_core", CROSSED), (2, "mw_core", WINDOW)]),
            ("a file outside the walls that no library holds", "mw_core", "/p/engine/core/Core.cpp",
             [seen("/p/tools/Gen.h"), Opened("/p/engine/scene/Scene.h", "/p/engine/scene/Scene.h", 0)],
             [(0, "mw_core", "no library publishes it")]),
            ("a precompiled header's file in the build folder", "mw_core",
             "/p/build/engine/CMakeFiles/mw_core.dir/cmake_pch.hxx.cxx",
             [Opened(PCH, PCH, COMMAND_LINE), Opened("/p/engine/scene/Scene.h", "/p/engine/scene/Scene.h", 0),
              Opened("/usr/include/termios.h", "/usr/include/termios.h", 0)],
             [(1, "mw_core", CROSSED), (2, "mw_core", WINDOW)]),
            ("a unity source including the library's and another's sources", "mw_core", UNITY,
             [seen("/p/engine/core/Core.cpp"), seen("/p/engine/scene/Scene.cpp"),
              Opened("/p/engine/scene/Scene.h", "/p/engine/scene/Scene.h", 0)],
             [(1, "mw_core", "no library publishes it"), (2, "mw_core", CROSSED)]),
            ("an allowed device header and what it includes", "mw_input", "/p/engine/input/Pad.cpp",
             [seen("/usr/include/linux/input.h"),
              Opened("/usr/include/linux/input-event-codes.h", "/usr/include/linux/input-event-codes.h", 0)], []),
            ("a device header beside the allowed one", "mw_input", "/p/engine/input/Pad.cpp",
             [seen("/usr/include/linux/uinput.h")], [(0, "mw_input", WINDOW)]),
            ("the allowed header from another library", "mw_core", "/p/engine/core/Core.cpp",
             [seen("/usr/include/linux/input.h")], [(0, "mw_core", WINDOW)]),
            ("the allowed header from another library's header", "mw_input", "/p/engine/input/Pad.cpp",
             [seen("/p/engine/core/Core.h"), Opened("/usr/include/linux/input.h", "/usr/include/linux/input.h", 0)],
             [(1, "mw_core", WINDOW)]),
            ("an object of no library", "mw_nothing", "/p/engine/core/Core.cpp",
             [seen("/p/engine/core/Core.h")], [(0, "", "no library mw_nothing in the walls file")]),
        ]
        for what, library, source, entries, expected in cases:
            with self.subTest(what):
                self.assertEqual(self.refused(library, source, entries), expected)

    def test_a_line_marker_includes_nothing(self):
        # "# 1 "spoof.h" 1" before an include: the marker's file is never opened, so what
        # follows is the source's own.
        entries = [Opened("spoof.h", "/p/build/spoof.h", SOURCE),
                   Opened("/usr/include/termios.h", "/usr/include/termios.h", 0)]
        self.assertEqual(self.refused("mw_core", "/p/engine/core/Core.cpp", entries, {"/usr/include/termios.h"}),
                         [(1, "mw_core", WINDOW)])
        entries[0] = Opened("/usr/include/stdio.h", "/usr/include/stdio.h", SOURCE)
        self.assertEqual(self.refused("mw_core", "/p/engine/core/Core.cpp", entries, {"/usr/include/termios.h"}),
                         [(1, "mw_core", WINDOW)])


class CompilerWordsTest(unittest.TestCase):
    def test_the_include_list_and_what_else_the_compiler_says(self):
        stream = (b". a.h\n.. b.h\n... c.h\n. d.h\n.. e.h\n! /b/cmake_pch.hxx.gch\n"
                  b"src.cpp:3:5: warning: unused\n\n    3 | int x;\n"
                  b"Multiple include guards may be useful for:\n/usr/include/x.h\nsrc.cpp:9: note: late\n")
        listing = launcher.Listing(stream)
        entries = listing.entries(launcher.Resolver("/w"))
        self.assertEqual([(entry.path, entry.real, entry.parent) for entry in entries], [
            ("a.h", "/w/a.h", SOURCE), ("b.h", "/w/b.h", 0), ("c.h", "/w/c.h", 1),
            ("d.h", "/w/d.h", SOURCE), ("e.h", "/w/e.h", 3)])
        self.assertEqual(listing.precompiled, ["/b/cmake_pch.hxx.gch"])
        self.assertEqual(listing.said, b"src.cpp:3:5: warning: unused\n\n    3 | int x;\nsrc.cpp:9: note: late\n")

    def test_dependency_files_read_as_make_reads_them(self):
        self.assertEqual(launcher.depfile_names("o.o: a.cpp /usr/x.h \\\n b.h\n"), ["a.cpp", "/usr/x.h", "b.h"])
        self.assertEqual(launcher.depfile_names("o.o: a.cpp my\\ b.h \\\n c$$d.h \\#e.h\n"),
                         ["a.cpp", "my b.h", "c$d.h", "#e.h"])

    def test_the_command_line_read(self):
        command = launcher.Command(["c++", "-MD", "-MT", "o.o", "-MFo.o.d", "-include", "/a.h", "-imacros/m.h",
                                    "--include=/b.h", "-o", "o.o", "-c", "/s.cpp"])
        self.assertEqual((command.depfile, command.output, command.source), ("o.o.d", "o.o", "/s.cpp"))
        self.assertEqual(command.options, [("-include /a.h", "/a.h"), ("-imacros /m.h", "/m.h"),
                                           ("--include /b.h", "/b.h")])
        self.assertEqual(traced.preprocessing(command.argv),
                         ["c++", "-include", "/a.h", "-imacros/m.h", "--include=/b.h", "-E", "/s.cpp"])

    def test_line_markers_give_includers_and_lines(self):
        text = (b'# 0 "s.cpp"\n# 0 "<built-in>"\n# 0 "<command-line>"\n'
                b'# 1 "/usr/include/stdc-predef.h" 1 3 4\n# 0 "<command-line>" 2\n'
                b'# 1 "/p/build/pch.hxx" 1\n# 1 "/p/a \\"q\\".h" 1\nint a;\n# 3 "/p/build/pch.hxx" 2\n'
                b'# 0 "<command-line>" 2\n# 1 "s.cpp"\n# 1 "b.h" 1\n# 1 "c.h" 1\n# 2 "b.h" 2\n# 5 "s.cpp" 2\n')
        entries, line_of = traced.markers(text, launcher.Resolver("/w"))
        self.assertEqual([(entry.path, entry.parent) for entry in entries], [
            ("/usr/include/stdc-predef.h", COMMAND_LINE), ("/p/build/pch.hxx", COMMAND_LINE),
            ('/p/a "q".h', 1), ("b.h", SOURCE), ("c.h", 3)])
        self.assertEqual(line_of, {0: -1, 1: -1, 2: 2, 3: 4, 4: 1})


class ResolverTest(unittest.TestCase):
    def test_real_paths_as_the_system_resolves_them(self):
        with tempfile.TemporaryDirectory() as top:
            top = os.path.realpath(top)
            os.makedirs(os.path.join(top, "tree", "engine", "scene"))
            os.makedirs(os.path.join(top, "build", "include", "x-PUBLIC", "engine"))
            scene = os.path.join(top, "tree", "engine", "scene", "Scene.h")
            open(scene, "w").close()
            os.symlink(os.path.join(top, "tree", "engine", "scene"), os.path.join(top, "build", "include", "x-PUBLIC", "engine", "scene"))
            os.symlink("../scene/Scene.h", os.path.join(top, "tree", "engine", "Linked.h"))
            os.symlink(os.path.join(top, "tree", "engine"), os.path.join(top, "folder"))
            names = [
                "build/include/x-PUBLIC/engine/scene/Scene.h",
                "build/include/x-PUBLIC/engine/scene/../scene/Scene.h",
                "build/include/x-PUBLIC/engine/scene/../../../../tree/engine/Linked.h",
                "folder/../tree/engine/Linked.h",
                "tree/engine/Linked.h",
                top + "/tree//engine/./scene/Scene.h",
                "/proc/self/cwd/tree/engine/Linked.h",
                "/proc/self/root" + scene,
                "tree/engine/Missing.h",
            ]
            resolver = launcher.Resolver(top)
            here = os.getcwd()
            os.chdir(top)
            try:
                for name in names:
                    with self.subTest(name=name):
                        self.assertEqual(resolver.real(name), os.path.realpath(name))
            finally:
                os.chdir(here)

    def test_a_precompiled_header_is_trusted_in_its_own_target_only(self):
        with tempfile.TemporaryDirectory() as top:
            for folder in ("CMakeFiles/a.dir/sub", "CMakeFiles/b.dir"):
                os.makedirs(os.path.join(top, folder))
            resolver = launcher.Resolver(os.path.realpath(top))
            header = os.path.join(top, "CMakeFiles/a.dir/cmake_pch.hxx.gch")
            self.assertTrue(launcher.own_precompiled(resolver, "CMakeFiles/a.dir/x.cpp.o", header))
            self.assertTrue(launcher.own_precompiled(resolver, "CMakeFiles/a.dir/sub/y.cpp.o", header))
            self.assertFalse(launcher.own_precompiled(resolver, "CMakeFiles/b.dir/x.cpp.o", header))


COMPILER = shutil.which("c++") or shutil.which("g++")


@unittest.skipUnless(COMPILER, "no C++ compiler")
class LauncherTest(unittest.TestCase):
    """The launcher around real compiles of a small tree: mw_core's folder holds its header,
    mw_scene's the header it may not see; an include folder links mw_core's headers."""

    def setUp(self):
        self.top = os.path.realpath(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, self.top)
        self.tree = os.path.join(self.top, "tree")
        self.build = os.path.join(self.top, "build")
        for folder in ("engine/core", "engine/math", "engine/scene", "platform"):
            os.makedirs(os.path.join(self.tree, folder))
        os.makedirs(os.path.join(self.build, "include", "mw_core-PUBLIC", "engine"))
        self.put("engine/core/Core.h", "#pragma once\nint Core();\n")
        self.put("engine/scene/Scene.h", "#pragma once\nint Scene();\n")
        os.symlink(os.path.join(self.tree, "engine", "core"),
                   os.path.join(self.build, "include", "mw_core-PUBLIC", "engine", "core"))
        self.walls = os.path.join(self.build, "walls.txt")
        with open(self.walls, "w") as f:
            f.write(whole(SMALL + TARGETS))

    def put(self, name: str, text: str) -> str:
        path = os.path.join(self.tree, name)
        with open(path, "w") as f:
            f.write(text)
        return path

    def compile(self, source: str, *options: str, output: str = "o.o") -> subprocess.CompletedProcess:
        command = [COMPILER, "-I" + os.path.join(self.build, "include", "mw_core-PUBLIC"), *options,
                   "-MD", "-MF", output + ".d", "-o", output, "-c", source]
        return subprocess.run([sys.executable, "-B", os.path.join(CHECKER, "check_layers.py"), "compiled",
                               self.tree, self.build, self.walls, "mw_core", "--", *command],
                              cwd=self.build, capture_output=True, text=True)

    def test_a_clean_object_builds_and_a_refused_one_is_removed(self):
        source = self.put("engine/core/Core.cpp", '#include "engine/core/Core.h"\nint Core() { return 1; }\n')
        done = self.compile(source)
        self.assertEqual((done.returncode, done.stdout), (0, ""), done.stderr)
        self.assertTrue(os.path.exists(os.path.join(self.build, "o.o")))
        self.put("engine/core/Core.cpp", '#include "engine/core/Core.h"\n#define W <termios.h>\n'
                 "#include W\nint Core() { return 1; }\n")
        done = self.compile(source)
        self.assertEqual(done.returncode, 1)
        self.assertEqual(done.stdout.splitlines(), [
            "engine/core/Core.cpp:3: engine/core may not include termios.h: " + WINDOW,
            "  as written: #include W"])
        self.assertFalse(os.path.exists(os.path.join(self.build, "o.o")))

    def test_a_walls_file_cut_short_refuses_every_object(self):
        # Cut before its device rows, a reading of what is left would pass the device header.
        source = self.put("engine/core/Core.cpp", "#include <termios.h>\nint Core() { return 1; }\n")
        with open(self.walls) as f:
            data = f.read()
        for cut in (data.index("device"), data.index("target"), len(data) - 4):
            with self.subTest(cut=cut):
                with open(self.walls, "w") as f:
                    f.write(data[:cut])
                done = self.compile(source)
                self.assertEqual(done.returncode, 2)
                self.assertIn("check_layers.py: %s" % self.walls, done.stdout)
                self.assertIn("the walls file is cut short", done.stdout)
                self.assertFalse(os.path.exists(os.path.join(self.build, "o.o")))

    def test_a_refusal_through_headers_outside_the_tree_names_the_include_in_the_source(self):
        outside = os.path.join(self.top, "outside")
        os.makedirs(outside)
        with open(os.path.join(outside, "A.h"), "w") as f:
            f.write("#pragma once\n#include <B.h>\n")
        with open(os.path.join(outside, "B.h"), "w") as f:
            f.write('#pragma once\nint b;\n#include "%s/engine/scene/Scene.h"\n' % self.tree)
        source = self.put("engine/core/Core.cpp",
                          "// the settings\n" * 201 + "#include <A.h>\nint Core() { return 1; }\n")
        done = self.compile(source, "-I" + outside)
        self.assertEqual(done.returncode, 1)
        self.assertEqual(done.stdout.splitlines(), [
            "engine/core/Core.cpp:202: engine/core may not include engine/scene/Scene.h: " + CROSSED,
            "  as written: #include <A.h>, through A.h:2, B.h:3"])

    def test_a_line_marker_hides_no_include(self):
        # The compiler's list shows the marker's file as entered, though it never opened it.
        source = self.put("engine/core/Core.cpp", '# 1 "/usr/include/stdio.h" 1\n#include <termios.h>\n')
        done = self.compile(source)
        self.assertEqual(done.returncode, 1)
        self.assertIn("engine/core/Core.cpp:2: engine/core may not include termios.h: " + WINDOW,
                      done.stdout.splitlines())

    def test_what_an_option_included_is_judged(self):
        source = self.put("engine/core/Core.cpp", "int Core() { return 1; }\n")
        scene = os.path.join(self.tree, "engine", "scene", "Scene.h")
        done = self.compile(source, "-include", scene)
        self.assertEqual(done.returncode, 1)
        self.assertEqual(done.stdout.splitlines(), [
            "engine/core/Core.cpp: engine/core may not include engine/scene/Scene.h: " + CROSSED,
            "  given by the option -include " + scene])

    def test_a_precompiled_header_is_judged_when_it_is_made(self):
        # As CMake makes one: a file in the build folder naming the header, read through an
        # option, compiled from an empty source beside it.
        pch = os.path.join(self.build, "cmake_pch.hxx")
        with open(pch, "w") as f:
            f.write('#pragma GCC system_header\n#include "%s/engine/scene/Scene.h"\n' % self.tree)
        open(pch + ".cxx", "w").close()
        done = self.compile(pch + ".cxx", "-x", "c++-header", "-include", pch, output="cmake_pch.hxx.gch")
        self.assertEqual(done.returncode, 1)
        self.assertEqual(done.stdout.splitlines(), [
            "<build>/cmake_pch.hxx:2: engine/core may not include engine/scene/Scene.h: " + CROSSED,
            '  as written: #include "%s/engine/scene/Scene.h", from the option -include %s' % (self.tree, pch)])
        self.assertFalse(os.path.exists(os.path.join(self.build, "cmake_pch.hxx.gch")))


if __name__ == "__main__":
    unittest.main()
