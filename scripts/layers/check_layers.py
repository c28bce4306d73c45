"""The include check of the folders behind the walls (cmake/layer-rules.txt names them).

    check_layers.py table <root> <rules table>
        Reads the rules table as the configure starts: every row that is not blank or a
        comment must be understood, and every folder a row names must be one of <root>.
    check_layers.py walls <root> <walls>
        Reads the walls file as the configure ends: whole (its end row), every row
        understood, every folder there, every target in a layer, no link to a higher layer.
    check_layers.py tree <root> <walls>
        The same, then reads every include of the files behind the walls as written, before
        anything compiles, and refuses it in words with the file and line (written.py).
    check_layers.py files <root> <walls> <library> <file>...
        The same for the given files, read as files of <library>.
    check_layers.py compiled <root> <build> <walls> <library> -- <compiler command>...
        Runs the compiler command, then holds every file it opened, by its real path, to
        the walls, as an object of <library> (launcher.py).

<walls> is the walls file the build writes (<build>/layer-walls.txt). Exit status 1 when an
include, a row or a link is refused, 2 on bad arguments or a file that cannot be read; for
"compiled", that of the compiler otherwise.
"""

import sys

# Compiled modules go where the build says (-X pycache_prefix), never into the tree.
if not sys.pycache_prefix:
    sys.dont_write_bytecode = True


def where(path: str, line: int) -> str:
    return "%s:%d" % (path, line) if line else path


def whole_faults(root: str, path: str, walls: "object") -> list:
    """What keeps the walls file <path> from being read as it was written, in words."""
    from walls import ending_faults, folder_faults, order_faults, table_faults
    faults = ending_faults(walls) + table_faults(walls) + folder_faults(walls, root)
    return (["%s: %s" % (where(path, line), why) for line, why in sorted(faults)] +
            ["%s: %s" % (path, why) for why in order_faults(walls)])


def table(root: str, path: str, walls: "object") -> list:
    """The faults of the rules table <path> alone: its own, and rows only the walls file has."""
    from walls import WRITTEN_KINDS, folder_faults, table_faults
    faults = table_faults(walls) + folder_faults(walls, root)
    for line, row in enumerate(walls.data.decode("utf-8", "surrogateescape").split("\n"), 1):
        words = row.split()
        if words and words[0] in WRITTEN_KINDS and not row[:1].isspace():
            faults.append((line, "a row of the walls file, which CMake writes: %r" % row))
    return ["%s: %s" % (where(path, line), why) for line, why in sorted(faults)]


def read(args: list) -> int:
    import os
    import written
    from walls import Walls
    counts = {"table": 3, "walls": 3, "tree": 3}
    if (args[0] in counts and len(args) != counts[args[0]]) or (args[0] == "files" and len(args) < 5):
        sys.stderr.write(__doc__)
        return 2
    root, walls_path = args[1], args[2]
    if not os.path.isdir(root):
        sys.stderr.write("check_layers.py: no project root %s\n" % root)
        return 2
    try:
        walls = Walls.load(walls_path)
    except OSError as error:
        sys.stderr.write("check_layers.py: cannot read %s: %s\n" % (walls_path, error.strerror))
        return 2
    if args[0] == "table":
        messages = table(root, walls_path, walls)
    else:
        messages = whole_faults(root, walls_path, walls)
        if args[0] != "walls" and not messages:
            library, files = (args[3], args[4:]) if args[0] == "files" else ("", [])
            messages = written.check(root, walls, library, files)
    for message in messages:
        print(message)
    return 1 if messages else 0


def main(args: list) -> int:
    if args[:1] == ["compiled"]:
        import launcher
        return launcher.main(args[1:])
    if args[:1] in (["table"], ["walls"], ["tree"], ["files"]):
        return read(args)
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
