#!/usr/bin/env python3
"""Writes the identifier character classes of the formula-language lexer grammar.

The classes cover the Basic Multilingual Plane, taken from this interpreter's Unicode database:
start characters are letters (Lu, Ll, Lt, Lm, Lo) and letter numbers (Nl) plus four extra
characters; continuation characters add marks (Mn, Mc), decimal digits (Nd), connector punctuation
(Pc) and a few extra ranges. The text between the BEGIN and END marker lines of the grammar is
replaced; running the script twice gives the same file.
"""
import pathlib
import sys
import unicodedata

GRAMMAR = pathlib.Path(__file__).resolve().parent.parent / "encoder" / "parser" / "TLexer2.g4"
BEGIN = "// BEGIN identifier classes (written by scripts/gen_identifier_ranges.py)"
END = "// END identifier classes"

START_CATS = {"Lu", "Ll", "Lt", "Lm", "Lo", "Nl"}
START_EXTRA = {0x2118, 0x212E, 0x309B, 0x309C}
CONT_CATS = {"Mn", "Mc", "Nd", "Pc"}
CONT_EXTRA = set(range(0x1369, 0x1372)) | set(range(0x19B0, 0x19C1)) | {0x19C8, 0x19C9}


def ranges(points):
    out = []
    for p in sorted(points):
        if out and out[-1][1] == p - 1:
            out[-1][1] = p
        else:
            out.append([p, p])
    return out


def char_set(points):
    parts = []
    for lo, hi in ranges(points):
        parts.append(f"\\u{lo:04X}" if lo == hi else f"\\u{lo:04X}-\\u{hi:04X}")
    # One line: blanks and line ends inside a set would be members of it.
    return "[" + "".join(parts) + "]"


def main():
    bmp = [c for c in range(0x80, 0x10000) if not 0xD800 <= c <= 0xDFFF]
    start = {c for c in bmp if unicodedata.category(chr(c)) in START_CATS} | START_EXTRA
    cont = ({c for c in bmp if unicodedata.category(chr(c)) in CONT_CATS} | CONT_EXTRA) - start
    block = "\n".join([
        BEGIN,
        "fragment ID_CONTINUE",
        "    : ID_START",
        "    | [0-9]",
        "    | " + char_set(cont),
        "    ;",
        "",
        "fragment ID_START",
        "    : '_'",
        "    | [A-Z]",
        "    | [a-z]",
        "    | " + char_set(start),
        "    ;",
        END,
    ])
    text = GRAMMAR.read_text()
    head, rest = text.split(BEGIN, 1)
    _, tail = rest.split(END, 1)
    GRAMMAR.write_text(head + block + tail)
    return 0


if __name__ == "__main__":
    sys.exit(main())
