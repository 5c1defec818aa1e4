#!/usr/bin/python3
# The width and line height of text lines in one font file, in pixels, from the file's own
# tables as fontTools reads them: the sum of the characters' advance widths (no kerning)
# plus the extra spacing after each character, and the horizontal header's ascender less
# its descender.
# Usage: text_extent.py FONT PIXELS EXTRA LINE... ; one "width height" row per line.
import sys

from fontTools.ttLib import TTFont


def main():
    font = TTFont(sys.argv[1], lazy=True)
    pixels, extra = float(sys.argv[2]), float(sys.argv[3])
    scale = pixels / font["head"].unitsPerEm
    cmap, advances = font.getBestCmap(), font["hmtx"].metrics
    height = (font["hhea"].ascent - font["hhea"].descent) * scale
    for line in sys.argv[4:]:
        width = sum(advances[cmap[ord(c)]][0] * scale + extra for c in line)
        print(f"{width:.3f} {height:.3f}")


if __name__ == "__main__":
    main()
