"""The include check of the folders behind the walls (cmake/layer-rules.txt names them).

    check_layers.py tree <root> <walls>
        Reads every include of the files behind the walls as written, before anything
        compiles, and refuses it in words with the file and line (written.py).
    check_layers.py files <root> <walls> <library> <file>...
        The same for the given files, read as files of <library>.
    check_layers.py compiled <root> <build> <walls> <library> -- <compiler command>...
        Runs the compiler command, then holds every file it opened, by its real path, to
        the walls, as an object of <library> (launcher.py).

<walls> is the walls file the build writes (<build>/layer-walls.txt), or the rules table
alone (cmake/layer-rules.txt: every rule but the walls). Exit status 1 when an include is
refused, 2 on bad arguments or an unreadable walls file; for "compiled", that of the
compiler otherwise.
"""

import sys

# Compiled modules go where the build says (-X pycache_prefix), never into the tree.
if not sys.pycache_prefix:
    sys.dont_write_bytecode = True


def read(args: list) -> int:
    import os
    import written
    from walls import Walls, table_faults
    if len(args) < 2 or (args[0] == "files" and len(args) < 4) or (args[0] == "tree" and len(args) != 3):
        sys.stderr.write(__doc__)
        return 2
    root, walls_path = args[1], args[2]
    try:
        walls = Walls.load(walls_path)
    except OSError as error:
        sys.stderr.write("check_layers.py: cannot read the walls file %s: %s\n" % (walls_path, error.strerror))
        return 2
    if not os.path.isdir(root):
        sys.stderr.write("check_layers.py: no project root %s\n" % root)
        return 2
    library, files = (args[3], args[4:]) if args[0] == "files" else ("", [])
    messages = ["%s: %s" % (walls_path, fault) for fault in table_faults(walls)]
    messages += written.check(root, walls, library, files)
    for message in messages:
        print(message)
    return 1 if messages else 0


def main(args: list) -> int:
    if args[:1] == ["compiled"]:
        import launcher
        return launcher.main(args[1:])
    if args[:1] in (["tree"], ["files"]):
        return read(args)
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
