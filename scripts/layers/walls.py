"""The walls file and the rules it holds, shared by the text reading and the compiled check.

CMake writes one record a line (cmake/Layers.cmake, mw_write_walls):
    library <name> <folder> <libraries it links>...
    sees    <name> <libraries whose headers it sees, itself included>...
    header  <name> <published header, from the project root>
    private <name> <header of its private half, seen by its own sources only>
    source  <name> <source file or .inc fragment, from the project root>
    target  <name> <folder> <project targets it links or takes objects of>...   (every one)
and folds in the rows of cmake/layer-rules.txt (walled, kinds, root, beside, halves,
layer, device, allow), which that file describes, before the target records, which only
the configure and the tree reading read (Walls.targets). Its last row is "end <the bytes
before it>", so that a file cut short is known. The rule functions take a Walls and plain
strings, and answer with the reason a thing is refused, or None.

This module is on every compile's path: it imports nothing.
"""


class Pattern:
    """A path pattern of the rules table: names, "*" within one name, "/" at the end for a
    folder only."""

    def __init__(self, text: str) -> None:
        self.text = text
        self.folder_only = text.endswith("/")
        self.names = [name.split("*") for name in text.strip("/").split("/")]

    def matches_at(self, parts: list, start: int) -> bool:
        """Whether the names <parts>[start:] are the pattern's, or lie in it."""
        count = len(self.names)
        rest = len(parts) - start
        if rest < count or (self.folder_only and rest == count):
            return False
        for offset, pieces in enumerate(self.names):
            if not _name_matches(pieces, parts[start + offset]):
                return False
        return True



class Patterns:
    """Patterns looked up together: by a name's first folder or file name where the
    pattern's first name is plain, and one by one where it holds a "*"."""

    def __init__(self, texts: list) -> None:
        self.texts = list(texts)
        self.plain = {}
        self.starred = []
        for text in self.texts:
            pattern = Pattern(text)
            if len(pattern.names[0]) == 1:
                self.plain.setdefault(pattern.names[0][0], []).append(pattern)
            else:
                self.starred.append(pattern)

    def _at(self, parts: list, start: int) -> bool:
        for pattern in self.plain.get(parts[start], ()):
            if pattern.matches_at(parts, start):
                return True
        for pattern in self.starred:
            if pattern.matches_at(parts, start):
                return True
        return False

    def matches_name(self, name: str) -> bool:
        """A header as written, from the start of its name."""
        return self._at(name.split("/"), 0)

    def matches_file(self, path: str) -> bool:
        """A file by its real path, from any folder of it."""
        parts = path.split("/")
        for start in range(1, len(parts)):
            if self._at(parts, start):
                return True
        return False


def _name_matches(pieces: list, name: str) -> bool:
    """One name against one pattern name split at its "*"s."""
    if len(pieces) == 1:
        return pieces[0] == name
    first, last = pieces[0], pieces[-1]
    if len(name) < len(first) + len(last) or not name.startswith(first) or not name.endswith(last):
        return False
    at = len(first)
    end = len(name) - len(last)
    for piece in pieces[1:-1]:
        found = name.find(piece, at, end)
        if found < 0:
            return False
        at = found + len(piece)
    return True


# The records of files: the most of a walls file, and of any compile's look-ups the fewest,
# so they are looked up in the file's bytes, each when first asked for (Walls.files_of).
FILE_KINDS = ("header", "private", "source")
FILE_RECORDS = tuple(kind.encode() + b" " for kind in FILE_KINDS)
# The rows only CMake writes into the walls file, never found in the rules table.
WRITTEN_KINDS = ("library", "sees", "target", "end") + FILE_KINDS
NOT_UNDERSTOOD = ("a row not understood (a row is a keyword in lower case at the start of its line, "
                  "then words): %r")


class Walls:
    """The records of one walls file (or of the rules table alone)."""

    def __init__(self, data: bytes = b"") -> None:
        self.data = data if data.endswith(b"\n") else data + b"\n"
        self.folder = {}         # library behind the walls -> its folder
        self.links = {}          # library -> the libraries it links directly
        self.sees = {}           # library -> the libraries whose headers it sees
        self._targets = None     # every target of the project -> (its folder, what it links)
        self.target_faults = []  # (line, why): target records not understood, once read
        self.walled = []         # folders behind the walls
        self.kinds = []          # endings of the files the text reading reads
        self.roots = []          # the project's root folders
        self.halves = []         # (root folder, suffix of the files that may include it)
        self.layers = []         # the root folders of each layer, lowest first
        self.named = []          # (offset of the row, keyword, folder): the folders the rows name
        self.faults = []         # (line, why): rows not understood, a rule misspelt is a rule lost
        self.end = None          # (offset of the end row, the bytes it counts before it)
        self.beside_texts = []   # names given bare in quotes
        self.device_texts = []   # window-system, device and terminal headers
        self.allowed_texts = {}  # library -> what it may include though a device row refuses
        self._files = {}         # file -> {record kind: library}, as looked up
        self._patterns()

    def _patterns(self) -> None:
        self.beside = Patterns(self.beside_texts)
        self.devices = Patterns(self.device_texts)
        self.allowed = {library: Patterns(texts) for library, texts in self.allowed_texts.items()}

    @classmethod
    def parse(cls, text: "str | bytes", whole: bool = True) -> "Walls":
        """Every row but the file and target records, which stay in the text, as the file's
        bytes. A row not understood is a fault, with its line: one that starts with a space
        or a capital among them, as one after the target records or the end row. <whole>
        False reads what a compile needs: the rows before the target records (CMake writes
        them last, but for the end row) and the end row."""
        walls = cls(text if isinstance(text, bytes) else text.encode("utf-8", "surrogateescape"))
        data = walls.data
        end = -1
        targets = False
        while True:
            start = end + 1
            end = data.find(b"\n", start)
            if end < 0:
                break
            if data.startswith(FILE_RECORDS, start) and data.count(b" ", start, end) == 2:
                continue
            if data.startswith(b"target ", start):
                if not whole:
                    walls._end_row()
                    break
                targets = True
                continue
            row = data[start:end].decode("utf-8", "surrogateescape")
            words = row.split()
            if not words or words[0].startswith("#"):
                continue
            if walls.end is not None:
                walls.faults.append((walls.line_at(start), "a row after the end row: %r" % row))
            elif targets and words[0] != "end":
                walls.faults.append((walls.line_at(start), "a row after the target records: %r" % row))
            elif row[:1].isspace() or len(words) < 2 or not walls._record(words[0], words[1:], start):
                walls.faults.append((walls.line_at(start), NOT_UNDERSTOOD % row))
        walls._patterns()
        return walls

    @classmethod
    def load(cls, path: str, whole: bool = True) -> "Walls":
        with open(path, "rb") as f:
            return cls.parse(f.read(), whole)

    def _end_row(self) -> None:
        """The end row, when the file's last row is one."""
        at = self.data.rfind(b"\n", 0, len(self.data) - 1) + 1
        words = self.data[at:].split()
        if len(words) == 2 and words[0] == b"end" and words[1].isdigit():
            self.end = (at, int(words[1]))

    def line_at(self, offset: int) -> int:
        """The line of the row that starts at <offset> (counted when asked: a compile reads
        a thousand rows and names none)."""
        return self.data.count(b"\n", 0, offset) + 1

    def _record(self, kind: str, words: list, offset: int) -> bool:
        """Takes one row, which starts at <offset>; False when it is not one of the rows
        above."""
        name = words[0]
        if kind == "library" and len(words) >= 2:
            self.folder[name] = words[1]
            self.links[name] = words[2:]
        elif kind == "sees":
            self.sees[name] = set(words[1:])
        elif kind in ("walled", "root", "layer"):
            self.named += [(offset, kind, folder) for folder in words]
            if kind == "walled":
                self.walled += words
            elif kind == "root":
                self.roots += words
            else:
                self.layers.append(words)
        elif kind == "kinds":
            self.kinds += words
        elif kind == "beside":
            self.beside_texts += words
        elif kind == "halves" and len(words) == 2:
            self.named.append((offset, kind, name))
            self.halves.append((name, words[1]))
        elif kind == "device":
            self.device_texts += words
        elif kind == "allow" and len(words) >= 2:
            self.allowed_texts.setdefault(name, []).extend(words[1:])
        elif kind == "end" and len(words) == 1 and name.isdigit():
            self.end = (offset, int(name))
        else:
            return False
        return True

    @property
    def targets(self) -> dict:
        """The target records: every target of the project -> (its folder, what it links)."""
        if self._targets is None:
            self._targets = {}
            for line, row in enumerate(self.data.decode("utf-8", "surrogateescape").split("\n"), 1):
                if row.startswith("target "):
                    words = row.split()
                    if len(words) >= 3:
                        self._targets[words[1]] = (words[2], words[3:])
                    else:
                        self.target_faults.append((line, NOT_UNDERSTOOD % row))
        return self._targets

    def files_of(self, name: str) -> dict:
        """The file records of the project file <name>: {"header", "private" or "source":
        the library}."""
        found = self._files.get(name)
        if found is None:
            found = self._files[name] = {}
            needle = b" " + name.encode("utf-8", "surrogateescape") + b"\n"
            at = self.data.find(needle)
            while at >= 0:
                words = self.data[self.data.rfind(b"\n", 0, at) + 1:at].decode("utf-8", "surrogateescape").split()
                if len(words) == 2 and words[0] in FILE_KINDS:
                    found.setdefault(words[0], words[1])
                at = self.data.find(needle, at + 1)
        return found

    def owner(self, header: str) -> "str | None":
        """The library that publishes <header>."""
        return self.files_of(header).get("header")

    def keeper(self, header: str) -> "str | None":
        """The library whose private half holds <header>."""
        return self.files_of(header).get("private")

    def member(self, name: str) -> "str | None":
        """The library that lists the header, source or fragment <name>."""
        records = self.files_of(name)
        return records.get("header") or records.get("source")

    def library_of(self, name: str) -> str:
        """The library of the project file <name> (from the root): the one that lists it,
        else the one whose folder holds it (a file added since the walls were written)."""
        found = self.member(name)
        if found is not None:
            return found
        best = ""
        for library, folder in self.folder.items():
            if name.startswith(folder + "/") and len(folder) > len(self.folder.get(best, "")):
                best = library
        return best

    def root_of(self, name: str) -> str:
        """The root folder a name from the project root starts at, or ""."""
        first = name.split("/", 1)[0]
        return first if "/" in name and first in self.roots else ""

    def is_walled(self, name: str) -> bool:
        """Whether the project file <name> (from the root) lies behind the walls."""
        return name.split("/", 1)[0] in self.walled


def wall(walls: Walls, library: str, header: str, compiled: bool) -> "str | None":
    """Why <library> may not include the project file <header>, or None. <compiled> is True
    for a file a file of <library> opened (its own sources and fragments then pass)."""
    keeper = walls.keeper(header)
    if keeper is not None and keeper != library:
        return "it is in the private half of %s, which only its own sources see" % keeper
    owner = walls.owner(header)
    if owner is not None:
        if owner in walls.sees.get(library, ()):
            return None
        links = walls.links.get(library, [])
        linked = "links only " + ", ".join(links) if links else "links no other library"
        return "%s %s, not %s" % (library, linked, owner)
    if compiled and (keeper is not None or walls.member(header) == library):
        return None
    return "no library publishes it"


def is_half(walls: Walls, path: str, suffix: str) -> bool:
    """Whether the file <path> is a half named by <suffix> (Display_pf.cpp for "_pf")."""
    name = path.rsplit("/", 1)[-1]
    return any(name.endswith(suffix + kind) for kind in walls.kinds)


def half_rule(walls: Walls, includer: str, header: str) -> "tuple | None":
    """The (root, suffix) row that keeps the project file <header> from <includer>, or None."""
    for root, suffix in walls.halves:
        if header.startswith(root + "/") and not is_half(walls, includer, suffix):
            return root, suffix
    return None


def is_device(walls: Walls, library: str, name: str, as_written: bool) -> bool:
    """Whether <library> may not include the header <name> for being a window-system,
    device or terminal header: a name as written, or a file's real path."""
    def named(patterns: Patterns) -> bool:
        return patterns.matches_name(name) if as_written else patterns.matches_file(name)
    if not named(walls.devices):
        return False
    allowed = walls.allowed.get(library)
    return allowed is None or not named(allowed)


def table_faults(walls: Walls) -> list:
    """What is wrong with the rules themselves, as (line, why), line 0 for none: rows not
    understood, a kind of row the check cannot do without, a folder in two layers, and
    allowances that name no library behind the walls (a typo that lets nothing through)."""
    faults = list(walls.faults)
    for kind, rows in (("walled", walls.walled), ("kinds", walls.kinds), ("root", walls.roots),
                       ("layer", walls.layers)):
        if not rows:
            faults.append((0, "no %s row: the include check cannot do without one" % kind))
    layered = {}
    for offset, kind, folder in walls.named:
        if kind == "layer":
            if folder in layered:
                faults.append((walls.line_at(offset), "%s is in a layer already, on line %d"
                               % (folder, walls.line_at(layered[folder]))))
            layered.setdefault(folder, offset)
    if walls.folder:
        faults += [(0, "allow names %s, which is no library behind the walls" % library)
                   for library in walls.allowed if library not in walls.folder]
    return faults


def folder_faults(walls: Walls, root: str) -> list:
    """The folders the rows name (walled, root, halves, layer) that the project <root> does
    not hold, as (line, why)."""
    import os
    return [(walls.line_at(offset), "%s names %s, which is no folder of the project" % (kind, folder))
            for offset, kind, folder in walls.named
            if "/" in folder or folder in (".", "..") or not os.path.isdir(os.path.join(root, folder))]


def ending_faults(walls: Walls) -> list:
    """Whether the walls file is whole: CMake ends it with "end <the bytes before that row>",
    so a file cut short, anywhere, is known (the rules table alone has no end row)."""
    if walls.end is None:
        return [(0, "the walls file is cut short: it has no end row (configure again to write it whole)")]
    offset, count = walls.end
    if count != offset:
        return [(walls.line_at(offset), "the walls file is cut short or changed: its end row counts %d bytes "
                 "before it, where there are %d (configure again to write it whole)" % (count, offset))]
    return []


def layer_of(walls: Walls, folder: str) -> "tuple[int, str] | None":
    """The layer (its place, lowest first, and the root folder that puts it there) of a
    folder from the project root, or None."""
    first = folder.split("/", 1)[0]
    for place, folders in enumerate(walls.layers):
        if first in folders:
            return place, first
    return None


def order_faults(walls: Walls) -> list:
    """Every target of the project in no layer, and every link from a target to one of a
    higher layer, in words naming both and their layers."""
    targets = walls.targets
    faults = ["line %d: %s" % fault for fault in walls.target_faults]
    for name, (folder, links) in targets.items():
        mine = layer_of(walls, folder)
        if mine is None:
            if folder == ".":
                faults.append("%s is defined in the project's top folder, which is in no layer: define it "
                              "in a folder a layer row names" % name)
            else:
                faults.append("%s (%s) is in no layer: no layer row names %s" % (name, folder, folder.split("/")[0]))
            continue
        for link in links:
            theirs = layer_of(walls, targets[link][0]) if link in targets else None
            if theirs is not None and theirs[0] > mine[0]:
                faults.append("%s (%s, layer %s) links %s (%s, layer %s): a library links only libraries of "
                              "its own layer and of the layers below it"
                              % (name, folder, mine[1], link, targets[link][0], theirs[1]))
    return faults
