"""The text reading: every include of the files behind the walls, as written.

Besides the walls, it holds the rules on spelling, which the compiled check cannot see in
the files the compiler opened: a header named relative or absolute that still resolves to
an allowed file, a quoted name without its root folder that the compiler found beside the
includer, a project header in angle brackets, and a line marker that claims a file was
entered or left. A name given through a macro it leaves to the compiled check.
"""

import os
import re
from typing import List

import directives
from walls import Walls, half_rule, is_device, wall

RELATIVE = "relative or absolute include path (name it from the project root)"
ROOTLESS = "header named without its root (name it from the project root, a system header in angle brackets)"
ANGLED = "project header in angle brackets"
DEVICE = "window-system or device header"
MARKER = "line marker entering or leaving a file (it rewrites who included what)"
UNOWNED = ("no library lists it and no library's folder holds it: every file behind the walls "
           "is a library's")

_MARKER = re.compile(r'[0-9]+[ \t\v\f]+"(?:[^"\\]|\\.)*"')
_SPACES = re.compile(r"[ \t\v\f]+")


def is_relative(name: str) -> bool:
    return name.startswith(("/", "./", "../")) or "/./" in name or "/../" in name


def spelling(walls: Walls, path: str, library: str, bracket: str, name: str) -> List[str]:
    """The reasons the include of <name> (in <bracket>s) by the project file <path>, of
    <library> ("" for none), is refused for how it is written or what it names."""
    reasons = []
    relative = is_relative(name)
    device = is_device(walls, library, name, as_written=True)
    root = walls.root_of(name)
    if relative:
        reasons.append(RELATIVE)
    if (bracket == '"' and not relative and not device and not root
            and not walls.beside.matches_name(name)):
        reasons.append(ROOTLESS)
    if bracket == "<" and root:
        reasons.append(ANGLED)
    kept = half_rule(walls, path, name)
    if kept:
        reasons.append("%s header outside a %s half" % kept)
    if device:
        reasons.append(DEVICE)
    return reasons


def is_marker(operand: str) -> bool:
    """Whether a line directive's operand says a file was entered (1) or left (2)."""
    marker = _MARKER.match(operand)
    if not marker:
        return False
    return any(flag in ("1", "2") for flag in _SPACES.split(operand[marker.end():]))


def judge(walls: Walls, path: str, library: str, found: List[directives.Directive]) -> List[str]:
    """The refusals of the directives <found> in the project file <path>, a file of
    <library> (or of the library that lists it, when "")."""
    library = library or walls.library_of(path) if walls.folder else library
    messages = []
    if walls.folder and not library and walls.is_walled(path):
        messages.append("%s: %s" % (path, UNOWNED))
    for directive in found:
        where = "%s:%d:%s" % (path, directive.first, directive.text)
        if directive.kind == "line":
            if is_marker(directive.operand):
                messages.append("%s: %s" % (MARKER, where))
            continue
        if directive.kind != "include":
            continue
        name = directive.name
        for reason in spelling(walls, path, library, directive.bracket, name):
            messages.append("%s: %s" % (reason, where))
        if directive.bracket != '"' or not walls.root_of(name) or not library:
            continue
        if library not in walls.folder:
            messages.append("%s:%d: no library %s in the walls file" % (path, directive.first, library))
            continue
        why = wall(walls, library, name, compiled=False)
        if why:
            messages.append("%s:%d: %s may not include %s: %s" % (path, directive.first, walls.folder[library], name, why))
    return messages


def tree_files(root: str, walls: Walls) -> List[str]:
    """The files of the folders behind the walls, from the project root, in a set order."""
    files = []
    kinds = tuple(walls.kinds)
    for folder in walls.walled:
        for top, dirs, names in os.walk(os.path.join(root, folder)):
            dirs.sort()
            for name in sorted(names):
                if name.endswith(kinds):
                    files.append(os.path.relpath(os.path.join(top, name), root))
    return files


def check(root: str, walls: Walls, library: str, files: List[str]) -> List[str]:
    """The refusals of <files> (from the project root; every file behind the walls when
    none is given), as files of <library> or of their own libraries."""
    messages = []
    for path in files or tree_files(root, walls):
        shown = path if os.path.isabs(path) else os.path.normpath(path)
        found = directives.read_file(os.path.join(root, path))
        messages += judge(walls, shown, library, found)
    return messages
