"""Reads a file's include and line directives as the preprocessor does.

Lines end at a line feed, a carriage return and line feed, or a lone carriage return; a
byte-order mark before the first is no character; lines continued by a backslash (spaces
after it allowed) are joined; comments become a space, and a directive may follow a
comment at the start of a line, even one that began on an earlier line; a raw string hides
whatever it holds, over as many lines as it runs; a line whose first token is "#" or "%:"
is a directive.
"""

import re
from typing import List, NamedTuple

_SPACE = "[ \t\v\f]"
_TOKEN = re.compile(r"/\*|//|\"|'")
_BLANK = re.compile(_SPACE + "*")
_RAW_PREFIX = re.compile(r"(?:^|[^A-Za-z0-9_])(?:u8|u|U|L)?R$")
_CHAR_PREFIX = re.compile(r"(?:^|[^A-Za-z0-9_])(?:u8|u|U|L)$")
_WORD_END = re.compile(r"[A-Za-z0-9_]$")
_STRING = re.compile(r'"(?:[^"\\]|\\.)*"')
_CHAR = re.compile(r"'(?:[^'\\]|\\.)*'")
_CONTINUED = re.compile(r"\\" + _SPACE + "*$")
_INCLUDE = re.compile(_SPACE + "*(?:#|%:)" + _SPACE + "*(?:include_next|include|import)(?![A-Za-z0-9_])" + _SPACE + "*")
_NAMED = re.compile(r'"[^"]*"|<[^>]*>')
_LINE = re.compile(_SPACE + "*(?:#|%:)" + _SPACE + "*(?:line(?![A-Za-z0-9_])|(?=[0-9]))")
_DELIMITER_BAD = re.compile(r"[ \t\v\f\\)]")
_BOM = "\xef\xbb\xbf"
# A file with none of these is read by its directive lines alone.
_WHOLE = ("/*", 'R"', "\r", "\\")


class Directive(NamedTuple):
    first: int      # first physical line
    last: int       # last physical line
    kind: str       # "include", "computed" (a name through a macro) or "line"
    bracket: str    # '"' or '<' for an include, else ""
    name: str       # the header of an include, else ""
    operand: str    # what follows the directive's name, comments made spaces
    text: str       # the logical line as written


class _Reader:
    """The state carried from one logical line to the next."""

    def __init__(self) -> None:
        self.in_comment = False
        self.opened_at_start = False
        self.in_raw = False
        self.raw_end = ""

    def uncomment(self, s: str) -> str:
        """<s> with comments made spaces, literals kept and raw strings made empty; a comment
        or raw string left open carries over to the next line."""
        out = ""
        if self.in_raw:
            ends = s.find(self.raw_end)
            if ends < 0:
                return "x"
            s = s[ends + len(self.raw_end):]
            self.in_raw = False
            out = "x "
        if self.in_comment:
            ends = s.find("*/")
            if ends < 0:
                return "x"
            s = s[ends + 2:]
            self.in_comment = False
            out += " " if self.opened_at_start else "x "
        while True:
            match = _TOKEN.search(s)
            if not match:
                return out + s
            before = s[:match.start()]
            out += before
            token = match.group()
            s = s[match.start():]
            if token == "//":
                return out
            if token == "/*":
                ends = s.find("*/", 2)
                if ends < 0:
                    self.in_comment = True
                    self.opened_at_start = _BLANK.fullmatch(out) is not None
                    return out
                s = s[ends + 2:]
                out += " "
                continue
            if token == '"' and _RAW_PREFIX.search(before):
                rest = s[1:]
                opened = rest.find("(")
                if 0 <= opened <= 16 and not _DELIMITER_BAD.search(rest[:opened]):
                    self.raw_end = ")" + rest[:opened] + '"'
                    rest = rest[opened + 1:]
                    out += '""'
                    ends = rest.find(self.raw_end)
                    if ends < 0:
                        self.in_raw = True
                        return out
                    s = rest[ends + len(self.raw_end):]
                    continue
            # A digit separator (1'000) opens no character literal.
            if token == "'" and _WORD_END.search(before) and not _CHAR_PREFIX.search(before):
                out += token
                s = s[1:]
                continue
            literal = (_STRING if token == '"' else _CHAR).match(s)
            if literal:
                out += literal.group()
                s = s[literal.end():]
            else:
                return out + s


def _directive(reader: _Reader, s: str, first: int, last: int) -> "Directive | None":
    clean = reader.uncomment(s)
    include = _INCLUDE.match(clean)
    if include:
        operand = clean[include.end():]
        named = _NAMED.match(operand)
        if named:
            return Directive(first, last, "include", operand[0], named.group()[1:-1], operand, s)
        return Directive(first, last, "computed", "", "", operand, s)
    line = _LINE.match(clean)
    if line:
        return Directive(first, last, "line", "", "", clean[line.end():], s)
    return None


def physical_lines(text: str) -> List[str]:
    """The file's physical lines, from line 1, its byte-order mark taken off."""
    if text.startswith(_BOM):
        text = text[len(_BOM):]
    records = text.split("\n")
    if records and records[-1] == "":
        records.pop()
    lines = []
    for record in records:
        if record.endswith("\r"):
            record = record[:-1]
        lines += record.split("\r")
    return lines


def read_directives(data: bytes) -> List[Directive]:
    """Every include and line directive of a file's bytes."""
    text = data.decode("latin-1")
    lines = physical_lines(text)
    if not any(mark in text for mark in _WHOLE):
        # No comment, raw string or continuation spans lines: each line stands alone.
        found = []
        for at, line in enumerate(lines, 1):
            if line.lstrip(" \t\v\f").startswith(("#", "%:")):
                directive = _directive(_Reader(), line, at, at)
                if directive:
                    found.append(directive)
        return found
    reader = _Reader()
    found = []
    joined = None
    first = 1
    for at, line in enumerate(lines, 1):
        if joined is None:
            s, first = line, at
        else:
            s = joined + line
        if not reader.in_raw:
            continued = _CONTINUED.search(s)
            if continued:
                joined = s[:continued.start()]
                continue
        joined = None
        directive = _directive(reader, s, first, at)
        if directive:
            found.append(directive)
    if joined is not None:
        directive = _directive(reader, joined, first, len(lines))
        if directive:
            found.append(directive)
    return found


def read_file(path: str) -> List[Directive]:
    with open(path, "rb") as f:
        return read_directives(f.read())
