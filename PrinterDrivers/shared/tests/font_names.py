#!/usr/bin/env python3
"""Prints, for each font file given, a line: path TAB family TAB bold TAB italic, as
fontTools reads the name table (Windows Unicode English records, else the Macintosh Roman
ones); bold and italic are whether the style name holds the word."""
import sys

from fontTools.ttLib import TTFont

for path in sys.argv[1:]:
    names = TTFont(path, lazy=True)["name"]
    family = names.getName(1, 3, 1, 0x409) or names.getName(1, 1, 0, 0)
    style = names.getName(2, 3, 1, 0x409) or names.getName(2, 1, 0, 0)
    style = str(style).upper() if style else ""
    print(f"{path}\t{family}\t{int('BOLD' in style)}\t{int('ITALIC' in style)}")
