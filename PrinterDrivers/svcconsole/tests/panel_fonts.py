#!/usr/bin/env python3
"""Writes the font fixture of the service panel's font tests into a folder: copies of one
free font whose name tables fontTools rewrites (family and style), one whose version is
00 02 00 00 and one without a naming table.
usage: panel_fonts.py <source.ttf> <folder>"""
import os
import sys

from fontTools.ttLib import TTFont

source, folder = sys.argv[1], sys.argv[2]


def renamed(file, family, style):
    font = TTFont(source)
    names = font["name"]
    for record in list(names.names):
        if record.nameID in (1, 2, 4, 16, 17):
            names.removeNames(nameID=record.nameID)
    for platform, encoding, language in ((3, 1, 0x409), (1, 0, 0)):
        names.setName(family, 1, platform, encoding, language)
        names.setName(style, 2, platform, encoding, language)
    font.save(os.path.join(folder, file))


renamed("univers.ttf", "Univers Condensed", "Bold Italic")
renamed("long.ttf", "Forty Character Family Name For The Test", "Regular")
renamed("oblique.ttf", "Oblique Sans", "Bold Oblique")
renamed("italic.ttf", "Italic Sans", "Italic")

font = TTFont(source)
del font["name"]
font.save(os.path.join(folder, "nonames.ttf"))

with open(os.path.join(folder, "univers.ttf"), "rb") as f:
    data = bytearray(f.read())
data[0:4] = b"\x00\x02\x00\x00"
with open(os.path.join(folder, "version2.ttf"), "wb") as f:
    f.write(data)
