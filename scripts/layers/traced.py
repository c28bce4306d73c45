"""The second pass, paid for only by a refusal or by what -H cannot show: the object
preprocessed once more, for the lines of the includes and what the command line included.

Its line markers give every file entered ("# <line> "<file>" 1") and left (flag 2, at the
line after the include), under the file that included it or the command line; its own
dependency file says which were really opened (a marker in a file can name any file); the
compiler's search list (-v) names a system header. A refusal is printed as
    <including file>:<line>: <library's folder> may not include <header>: <why>
      as written: <the directive>, from <its includer>:<line>, ...
or, for a header the command line named, with the option that named it. Reached through
headers outside the tree, the line is the one that included the first of them, and they
follow the directive: ", through <header>:<line>, ...".
"""

import os
import shutil
import tempfile

import directives
import launcher
import opened
from walls import Walls

UNKNOWN_LINE = "at a line not known: the file renumbers its lines (#line or a line marker)"


def preprocessing(argv: list) -> list:
    """The compile command made a preprocessing one, without its output and dependency
    file."""
    command = []
    skip = False
    for arg in argv:
        if skip:
            skip = False
        elif arg in ("-MD", "-MMD"):
            pass
        elif arg in ("-MF", "-MT", "-MQ", "-o"):
            skip = True
        elif arg.startswith(("-MF", "-MT", "-MQ")):
            pass
        else:
            command.append("-E" if arg == "-c" else arg)
    return command


def unescape(raw: bytes) -> str:
    """A file name as a line marker quotes it: backslash escapes, octal bytes."""
    out = bytearray()
    at = 0
    while at < len(raw):
        if raw[at] == 0x5C and at + 1 < len(raw):
            octal = raw[at + 1:at + 4]
            if len(octal) == 3 and all(0x30 <= byte <= 0x37 for byte in octal):
                out.append(int(octal, 8) & 0xFF)
                at += 4
            else:
                out.append(raw[at + 1])
                at += 2
        else:
            out.append(raw[at])
            at += 1
    return os.fsdecode(bytes(out))


def parse_marker(line: bytes) -> "tuple | None":
    """(line, file, flags) of a line marker "# <line> "<file>" <flags>...", or None."""
    number, _, rest = line[2:].partition(b" ")
    if not number.isdigit() or not rest.startswith(b'"'):
        return None
    at = 1
    while at < len(rest) and rest[at] != 0x22:
        at += 2 if rest[at] == 0x5C else 1
    return int(number), unescape(rest[1:at]), rest[at + 1:].split()


def markers(text: bytes, resolver: "launcher.Resolver") -> "tuple[list, dict]":
    """The files the preprocessed text entered, as opened.Opened, and for each the line of
    the include that entered it (index -> line)."""
    entries = []
    line_of = {}
    stack = []
    command_line = False
    for line in text.split(b"\n"):
        if not line.startswith(b"# "):
            continue
        marker = parse_marker(line)
        if marker is None:
            continue
        number, name, flags = marker
        flag = flags[0] if flags else b""
        if flag == b"1":
            parent = stack[-1] if stack else opened.COMMAND_LINE if command_line else opened.SOURCE
            stack.append(len(entries))
            entries.append(opened.Opened(name, resolver.real(name), parent))
        elif flag == b"2":
            if stack:
                line_of[stack.pop()] = number - 1
            if not stack:
                command_line = name == "<command-line>"
        elif not stack:
            command_line = name in ("<command-line>", "<built-in>")
    return entries, line_of


def search_folders(said: str) -> list:
    """The compiler's system search list, from its -v account."""
    folders = []
    listing = False
    for line in said.split("\n"):
        if line.startswith("#include <...> search starts here:"):
            listing = True
        elif line.startswith("End of search list"):
            listing = False
        elif listing and line.startswith(" "):
            folders.append(line.strip())
    return folders


class Shown:
    """How a file is named in a message: from the project root, the build folder, or the
    system folder the compiler found it in."""

    def __init__(self, places: opened.Places, folders: list) -> None:
        self.places = places
        self.folders = sorted((folder.rstrip("/") + "/" for folder in folders), key=len, reverse=True)

    def path(self, real: str) -> str:
        where = self.places.where(real)
        if where == opened.TREE:
            return self.places.relative(real)
        if where == opened.BUILD:
            return "<build>/" + real[len(self.places.build):]
        for folder in self.folders:
            if real.startswith(folder):
                return real[len(folder):]
        return real

    def refusal(self, walls: Walls, refusal: opened.Refusal, child: str) -> str:
        """The first line of a refusal, without the line of the include."""
        return self.head(walls, refusal, child, None)

    def head(self, walls: Walls, refusal: opened.Refusal, child: str, line: "int | None") -> str:
        where = self.path(refusal.includer) + (":%d" % line if line else "")
        if not refusal.library:
            return "%s: %s" % (where, refusal.reason)
        return "%s: %s may not include %s: %s" % (where, walls.folder[refusal.library], self.path(child), refusal.reason)


def written(directive: directives.Directive) -> str:
    return directive.text.replace("\t", " ").lstrip(" \v\f")


def placed(path: str, named: str, line: "int | None") -> "tuple[int | None, str]":
    """Where in the file <path> the include of <named> is, and how it reads. The line the
    compiler gives is the file's own unless the file renumbers its lines; then the one
    directive that can name the header, if there is one."""
    try:
        found = directives.read_file(path)
    except OSError:
        return line, "as written: ?"
    if line and not any(directive.kind == "line" for directive in found):
        for directive in found:
            if directive.first <= line <= directive.last:
                return directive.first, "as written: " + written(directive)
        return line, "as written: ?"
    candidates = [directive for directive in found if directive.kind == "include"
                  and (named == directive.name or named.endswith("/" + directive.name))]
    computed = [directive for directive in found if directive.kind == "computed"]
    if len(candidates) == 1 or (not candidates and len(computed) == 1):
        directive = (candidates or computed)[0]
        return directive.first, "as written: " + written(directive)
    return None, UNKNOWN_LINE


def option_of(resolver: "launcher.Resolver", command: "launcher.Command", entry: opened.Opened) -> str:
    """The option that named the file <entry> on the command line."""
    for text, name in command.options:
        if resolver.real(name) == entry.real or entry.path.endswith("/" + name):
            return "the option " + text
    return "an option of the compiler command"


def report(walls: Walls, shown: Shown, resolver: "launcher.Resolver", command: "launcher.Command",
           source: str, entries: list, line_of: dict, raw: list, parents: list, refusals: list) -> str:
    """The refusals in words, each followed by the line as written and the includes that led
    there, or by the option that named the header. <raw> holds each entry's parent as the
    compiler entered it, <parents> the one it is judged under."""
    lines = []
    for refusal in refusals:
        entry = entries[refusal.entry]
        parent = parents[refusal.entry]
        if not refusal.library:
            lines.append(shown.head(walls, refusal, entry.real, None))
            continue
        if parent == opened.COMMAND_LINE:
            lines.append(shown.head(walls, refusal, entry.real, None))
            lines.append("  given by " + option_of(resolver, command, entry))
            continue
        # Reached through files outside the tree, the include in the includer is the one of
        # the first of them, and they are named on the way.
        step = refusal.entry
        through = []
        while raw[step] != parent and raw[step] >= 0:
            through.insert(0, "%s:%s" % (shown.path(entries[raw[step]].real), line_of.get(step, "?")))
            step = raw[step]
        line, chain = placed(refusal.includer, entries[step].path, line_of.get(step))
        if through:
            chain += ", through " + ", ".join(through)
        lines.append(shown.head(walls, refusal, entry.real, line))
        up = parent
        while up >= 0:
            above = parents[up]
            if above >= 0:
                includer = shown.path(entries[above].real)
            elif above == opened.COMMAND_LINE:
                includer = option_of(resolver, command, entries[up])
            else:
                includer = shown.path(source)
            at = line_of.get(up)
            chain += ", from " + includer + (":%d" % at if at and above != opened.COMMAND_LINE else "")
            up = above
        lines.append("  " + chain)
    return "".join(line + "\n" for line in lines)


def trace(walls: Walls, places: opened.Places, resolver: "launcher.Resolver", library: str,
          command: "launcher.Command") -> "str | None":
    """The refusals of the object preprocessed once more, in words ("" when none), or None
    when it cannot be preprocessed."""
    scratch = tempfile.mkdtemp(prefix="check_layers.")
    try:
        text_path = os.path.join(scratch, "pp")
        deps_path = os.path.join(scratch, "deps")
        said_path = os.path.join(scratch, "said")
        argv = preprocessing(command.argv) + ["-w", "-v", "-MD", "-MF", deps_path, "-o", text_path]
        said = os.open(said_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
        try:
            pid = launcher.spawn(argv, said)
        except OSError:
            return None
        finally:
            os.close(said)
        _, status = os.waitpid(pid, 0)
        deps = launcher.read_text(deps_path)
        if launcher.exit_code(status) != 0 or deps is None:
            return None
        with open(text_path, "rb") as f:
            text = f.read()
        if not text:
            return None
        folders = [resolver.real(folder) for folder in search_folders(launcher.read_text(said_path) or "")]
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    entries, line_of = markers(text, resolver)
    really = {resolver.real(name) for name in launcher.depfile_names(deps)}
    source = resolver.real(command.source)
    refusals = opened.judge(walls, places, library, source, entries, really)
    if not refusals:
        return ""
    relinked = opened.relink_markers(entries, really)
    raw = [entry.parent for entry in relinked]
    parents = opened.project_parents(places, relinked)
    return report(walls, Shown(places, folders), resolver, command, source, entries, line_of, raw, parents,
                  refusals)
