"""The compiled check's rules: every file an object opened, by its real path, and who
opened it, held to the walls.

An include is judged when the includer is a file of the tree behind the walls (as a file of
the library that lists it or whose folder holds it, else of the object's), the object's
source or the compiler command line, or a file of the build folder (a precompiled header's
or unity build's file CMake wrote for the library): those three as files of the library
the object belongs to. The platform's own
files and the system headers include what they like, bar that no system header is taken
to include a project file (the include is the nearest project or build file's).

This module is on every compile's path: it imports nothing but the rules.
"""

from walls import Walls, half_rule, is_device, wall

SOURCE = -1         # the parent of a file the object's source included
COMMAND_LINE = -2   # the parent of a file an option named (-include)

SYSTEM, BUILD, TREE = 0, 1, 2

DEVICE = "it is a window-system or device header, which only the platform includes"


class Record:
    """A small record of named fields (typing's records cost every compile an import)."""

    __slots__ = ()

    def fields(self) -> tuple:
        return tuple(getattr(self, name) for name in self.__slots__)

    def __eq__(self, other: object) -> bool:
        return type(other) is type(self) and other.fields() == self.fields()

    def __repr__(self) -> str:
        return "%s%r" % (type(self).__name__, self.fields())


class Opened(Record):
    """A file the compiler opened: its name as the compiler gave it, its real path, and the
    index of the file that included it, or SOURCE or COMMAND_LINE."""

    __slots__ = ("path", "real", "parent")

    def __init__(self, path: str, real: str, parent: int) -> None:
        self.path = path
        self.real = real
        self.parent = parent


class Refusal(Record):
    """A refused include: the index of the file refused, the real path of the file that
    included it, the library that file is judged as, and why."""

    __slots__ = ("entry", "includer", "library", "reason")

    def __init__(self, entry: int, includer: str, library: str, reason: str) -> None:
        self.entry = entry
        self.includer = includer
        self.library = library
        self.reason = reason


class Places:
    """The real paths of the project root and the build folder, and where a file lies."""

    def __init__(self, root: str, build: str) -> None:
        self.root = root.rstrip("/") + "/"
        self.build = build.rstrip("/") + "/"

    def where(self, real: str) -> int:
        if real.startswith(self.build):
            return BUILD
        if real.startswith(self.root):
            return TREE
        return SYSTEM

    def relative(self, real: str) -> str:
        """A file of the tree from the project root."""
        return real[len(self.root):]


def include_reasons(walls: Walls, places: Places, library: str, includer: str, child: str) -> list:
    """Why <library>'s file <includer> may not include the file <child> (real paths)."""
    where = places.where(child)
    if where == BUILD:
        return []
    if where == SYSTEM:
        return [DEVICE] if is_device(walls, library, child, as_written=False) else []
    header = places.relative(child)
    reasons = []
    kept = half_rule(walls, includer, header)
    if kept:
        reasons.append("only the %s halves of classes include %s/ headers" % (kept[1], kept[0]))
    why = wall(walls, library, header, compiled=True)
    if why:
        reasons.append(why)
    return reasons


def project_parents(places: Places, entries: list) -> list:
    """Each entry's parent, where a project or build file's system parent is replaced by its
    nearest project or build ancestor."""
    parents = [entry.parent for entry in entries]
    for index, entry in enumerate(entries):
        if places.where(entry.real) == SYSTEM:
            continue
        parent = parents[index]
        while parent >= 0 and places.where(entries[parent].real) == SYSTEM:
            parent = parents[parent]
        parents[index] = parent
    return parents


def effective_parents(places: Places, entries: list, opened: "set | None") -> list:
    """The parent each entry is judged under: past line markers when <opened> is given, and
    past system headers for a project or build file."""
    if opened is not None:
        entries = relink_markers(entries, opened)
    return project_parents(places, entries)


def judge(walls: Walls, places: Places, library: str, source: str, entries: list,
          opened: "set | None" = None) -> list:
    """The refused includes among <entries>, an object of <library> compiled from the real
    path <source>. <opened>, when given, holds the real paths the compiler really opened:
    an entry not in it is a line marker only, and what it seems to include, the file that
    holds the marker did."""
    parents = effective_parents(places, entries, opened)
    refusals = []
    for index, entry in enumerate(entries):
        if opened is not None and entry.real not in opened:
            continue
        parent = parents[index]
        if parent >= 0:
            includer = entries[parent].real
            where = places.where(includer)
            if where == SYSTEM:
                continue
            judged_as = library
            if where == TREE:
                name = places.relative(includer)
                judged_as = walls.library_of(name)
                if judged_as not in walls.folder:
                    # A file behind the walls that no library lists is the object's.
                    if not walls.is_walled(name):
                        continue
                    judged_as = library
        else:
            includer, judged_as = source, library
            if library not in walls.folder:
                return [Refusal(index, source, "", "no library %s in the walls file" % library)]
        for reason in include_reasons(walls, places, judged_as, includer, entry.real):
            refusals.append(Refusal(index, includer, judged_as, reason))
    return refusals


def relink_markers(entries: list, opened: set) -> list:
    """<entries> with each parent that was never opened (a line marker's name) replaced by
    the file that holds the marker: its nearest opened ancestor, or the command line for a
    name like "<command-line>"."""
    relinked = []
    for entry in entries:
        parent = entry.parent
        while parent >= 0 and entries[parent].real not in opened:
            parent = COMMAND_LINE if entries[parent].path.startswith("<") else entries[parent].parent
        relinked.append(Opened(entry.path, entry.real, parent))
    return relinked
