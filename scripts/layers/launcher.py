"""The compiler launcher of every object behind the walls.

Runs the compiler command with the compiler listing every file it opens, nested under the
file that included it (-H, on its error stream; the rest of that stream is passed on as
it is), takes each file by its real path and holds each include to the walls (opened.py).
The compiler's -H leaves out what the command line included (-include, and so a
precompiled header's own compile) and what a precompiled header holds: a file the
dependency file names that -H does not list and that is a project or device header, or a
precompiled header another target made, has the object preprocessed once more (traced.py)
to be judged. Only then, or on a refusal, is a second pass paid for.

Every compile pays for this module: it imports only posix (not os, whose import alone
costs every compile a few milliseconds), sys and the rules.
"""

import posix
import sys

import opened
from walls import Walls, ending_faults, is_device

ENCODING = sys.getfilesystemencoding()
USAGE = "check_layers.py compiled <root> <build> <walls> <library> -- <compiler command>..."


def decoded(name: bytes) -> str:
    """A file name as the system gives it, as os.fsdecode reads it."""
    return name.decode(ENCODING, "surrogateescape")


class Command:
    """What the checker needs of a compiler command line."""

    def __init__(self, argv: list) -> None:
        self.argv = argv
        self.depfile = ""
        self.output = ""
        self.source = ""
        self.options = []   # (the option as written, the file it names): -include, -imacros
        previous = ""
        for arg in argv:
            if previous == "-MF":
                self.depfile = arg
            elif previous == "-o":
                self.output = arg
            elif previous == "-c":
                self.source = arg
            elif previous in ("-include", "-imacros", "--include", "--imacros"):
                self.options.append((previous + " " + arg, arg))
            if arg.startswith("-MF") and len(arg) > 3:
                self.depfile = arg[3:]
            elif arg.startswith(("-include", "-imacros")) and len(arg) > 8:
                self.options.append((arg[:8] + " " + arg[8:], arg[8:]))
            elif arg.startswith(("--include=", "--imacros=")):
                name, _, value = arg.partition("=")
                self.options.append((name + " " + value, value))
            previous = arg


def spawn(argv: list, stderr: int) -> int:
    """Starts argv with its error stream on the file descriptor <stderr>; its process id."""
    return posix.posix_spawnp(argv[0], argv, posix.environ, file_actions=[(posix.POSIX_SPAWN_DUP2, stderr, 2)])


def compile_listing(argv: list) -> "tuple[int, bytes]":
    """Runs the compiler with -H: its exit status and its error stream. The stream goes to a
    file in memory, read once the compiler is done: the compiler writes -H a dot at a time,
    and a pipe would wake this process for each."""
    said = posix.memfd_create("check_layers", posix.MFD_CLOEXEC)
    try:
        pid = spawn(argv + ["-H"], said)
        _, status = posix.waitpid(pid, 0)
        size = posix.fstat(said).st_size
        chunks = []
        at = 0
        while at < size:
            chunk = posix.pread(said, size - at, at)
            if not chunk:
                break
            chunks.append(chunk)
            at += len(chunk)
    finally:
        posix.close(said)
    return exit_code(status), b"".join(chunks)


def exit_code(status: int) -> int:
    code = posix.waitstatus_to_exitcode(status)
    return code if code >= 0 else 128 - code


def is_diagnostic(line: bytes) -> bool:
    """Whether a line of the error stream is the compiler's "file:line: " or
    "file:line:column: " message."""
    parts = line.split(b":")
    for at in range(1, len(parts) - 1):
        if parts[at].isdigit() and (parts[at + 1].startswith(b" ") or
                                    (parts[at + 1].isdigit() and at + 2 < len(parts) and parts[at + 2].startswith(b" "))):
            return True
    return False


class Listing:
    """The compiler's -H list, parsed from its error stream: each file with the depth of its
    include, the precompiled headers used, and what else the compiler said."""

    def __init__(self, stream: bytes) -> None:
        self.files = []        # (depth, name)
        self.precompiled = []  # names of the precompiled headers used
        said = []
        blanks = 0
        guards = False
        lines = stream.split(b"\n")
        if lines[-1] == b"":
            lines.pop()
        for line in lines:
            if line[:1] == b".":
                dots = line.find(b" ")
                if dots > 0 and line[:dots] == b"." * dots:
                    self.files.append((dots, decoded(line[dots + 1:])))
                    continue
            if line.startswith(b"! "):
                self.precompiled.append(decoded(line[2:]))
            elif line.startswith(b"x ") and line.endswith(b".gch"):
                pass  # a precompiled header not used: its header is read as text
            elif line == b"Multiple include guards may be useful for:":
                guards = True
            elif not line:
                blanks += 1
            elif not guards or is_diagnostic(line):
                said.extend([b""] * blanks)
                said.append(line)
                blanks = 0
            else:
                blanks = 0
        self.said = b"".join(line + b"\n" for line in said)

    def entries(self, resolver: "Resolver") -> list:
        """The files as opened.Opened, each under the file one level up."""
        entries = []
        at_depth = []
        for depth, name in self.files:
            del at_depth[depth - 1:]
            parent = at_depth[-1] if at_depth else opened.SOURCE
            at_depth.append(len(entries))
            entries.append(opened.Opened(name, resolver.real(name), parent))
        return entries


def depfile_names(text: str) -> list:
    """The prerequisites of a dependency file, read as make reads it."""
    if "\\ " not in text and "$$" not in text and "\\#" not in text:
        names = text.split()
    else:
        names = []
        word = []
        at = 0
        while at < len(text):
            char = text[at]
            if char == "\\" and at + 1 < len(text) and text[at + 1] in " #\n":
                if text[at + 1] != "\n":
                    word.append(text[at + 1])
                elif word:
                    names.append("".join(word))
                    word = []
                at += 2
                continue
            if char == "$" and text.startswith("$$", at):
                word.append("$")
                at += 2
                continue
            if char in " \t\n":
                if word:
                    names.append("".join(word))
                word = []
            else:
                word.append(char)
            at += 1
        if word:
            names.append("".join(word))
    prerequisites = []
    targets = True
    for name in names:
        if targets:
            targets = not name.endswith(":")
            continue
        if name != "\\":
            prerequisites.append(name)
    return prerequisites


class Resolver:
    """Real paths as the system resolves them, from the folder the compiler ran in: each
    folder resolved once, each file's last name looked at for a link."""

    def __init__(self, cwd: str) -> None:
        self.cwd = cwd
        self.folders = {"/": "/"}
        self.files = {}

    def real(self, name: str) -> str:
        found = self.files.get(name)
        if found is None:
            found = self.files[name] = self._path(name if name.startswith("/") else self.cwd + "/" + name, 0)
        return found

    def _path(self, path: str, links: int) -> str:
        folder, _, last = path.rpartition("/")
        base = self._folder(folder or "/", links)
        return self._step(base, last, links)

    def _folder(self, path: str, links: int) -> str:
        found = self.folders.get(path)
        if found is None:
            found = self.folders[path] = self._path(path, links)
        return found

    def _step(self, base: str, name: str, links: int) -> str:
        """The real path of <name> in the real folder <base>."""
        if name in ("", "."):
            return base
        if name == "..":
            return base.rpartition("/")[0] or "/"
        path = base + name if base == "/" else base + "/" + name
        try:
            target = posix.readlink(path) if links < 40 and _is_link(path) else None
        except OSError:
            target = None
        if target is None:
            return path
        return self._path(target if target.startswith("/") else base + "/" + target, links + 1)


def _is_link(path: str) -> bool:
    try:
        return (posix.lstat(path).st_mode & 0o170000) == 0o120000
    except OSError:
        return False


def read_text(path: str) -> "str | None":
    try:
        with open(path, "rb") as f:
            return decoded(f.read())
    except OSError:
        return None


def own_precompiled(resolver: Resolver, output: str, header: str) -> bool:
    """Whether the precompiled <header> is the object's own target's (CMake makes it in the
    target's folder, where the object goes): judged when made, as the same library."""
    made_in = resolver.real(header.rpartition("/")[0] or ".")
    goes_to = resolver.real(output.rpartition("/")[0] or ".")
    return goes_to == made_in or goes_to.startswith(made_in + "/")


def needs_trace(walls: Walls, places: opened.Places, resolver: Resolver, library: str,
                command: Command, listing: Listing, depended: "list | None", source: str) -> bool:
    """Whether what the compiler opened holds what -H did not show: a project or device
    header the dependency file names (<depended>) beyond the list (given on the command
    line, or held by a precompiled header read as text), or a precompiled header of another
    target."""
    if any(not own_precompiled(resolver, command.output, header) for header in listing.precompiled):
        return True
    if depended is None:
        return bool(command.options)
    listed = {name for _, name in listing.files}
    for name in depended:
        if name in listed:
            continue
        real = resolver.real(name)
        if real == source:
            continue
        if places.where(real) == opened.TREE or is_device(walls, library, real, as_written=False):
            return True
    return False


def remove(path: str) -> None:
    """A refused object is no object: whatever the build tool, the next build compiles it
    again."""
    if path:
        try:
            posix.unlink(path)
        except OSError:
            pass


def say(text: str) -> None:
    posix.write(1, text.encode(ENCODING, "surrogateescape"))


def main(args: list) -> int:
    if len(args) < 6 or args[4] != "--":
        sys.stderr.write("usage: " + USAGE + "\n")
        return 2
    root, build, walls_path, library = args[:4]
    command = Command(args[5:])
    if not command.source:
        import os
        os.execvp(command.argv[0], command.argv)
    try:
        status, stream = compile_listing(command.argv)
    except OSError as error:
        sys.stderr.write("check_layers.py: cannot run %s: %s\n" % (command.argv[0], error.strerror))
        return 127
    listing = Listing(stream)
    if listing.said:
        posix.write(2, listing.said)
    if status != 0:
        return status
    try:
        walls = Walls.load(walls_path, whole=False)
    except OSError as error:
        say("check_layers.py: cannot read the walls file %s: %s\n" % (walls_path, error.strerror))
        remove(command.output)
        return 2
    faults = walls.faults + ending_faults(walls)
    if faults:
        # Rules read in part are no rules: the object is refused until the file is whole.
        for line, why in faults:
            say("check_layers.py: %s%s: %s\n" % (walls_path, ":%d" % line if line else "", why))
        remove(command.output)
        return 2
    resolver = Resolver(posix.getcwd())
    places = opened.Places(resolver.real(root), resolver.real(build))
    source = resolver.real(command.source)
    entries = listing.entries(resolver)
    # The files really opened: -H lists a line marker's file as entered too. (-MMD leaves
    # the system headers out of the dependency file.)
    text = read_text(command.depfile) if command.depfile else None
    depended = depfile_names(text) if text is not None else None
    really = None
    if depended is not None and "-MMD" not in command.argv:
        really = {resolver.real(name) for name in depended}
    refusals = opened.judge(walls, places, library, source, entries, really)
    unlisted = needs_trace(walls, places, resolver, library, command, listing, depended, source)
    if not refusals and not unlisted:
        return 0
    import traced
    told = traced.trace(walls, places, resolver, library, command)
    if told:
        say(told)
        remove(command.output)
        return 1
    if told is not None and not refusals:
        return 0
    shown = traced.Shown(places, [])
    if not refusals:
        say("%s: what the compiler read beyond its list (an option's header, a precompiled header) "
            "cannot be judged: the object could not be preprocessed again\n" % shown.path(source))
    # Not traced, or the trace shows nothing refused: what the list showed, without lines.
    for refusal in refusals:
        say(shown.refusal(walls, refusal, entries[refusal.entry].real) + "\n")
        say("  (the line is not known: the object could not be traced)\n")
    remove(command.output)
    return 1
