#!/usr/bin/env python3
"""Writes a copy of a TrueType face under another family name: rename_face.py SOURCE TARGET FAMILY.
Every family record (name 1 and 16) of the copy takes the new name."""
import sys

from fontTools.ttLib import TTFont

source, target, family = sys.argv[1:4]
font = TTFont(source)
for record in font["name"].names:
    if record.nameID in (1, 16):
        record.string = family
font.save(target)
