#!/usr/bin/env python3
"""Writes the data files the data-file set-up previews, and what Python decodes from them.

argv: folder. five.txt: a first line of 5 fields, a later one of 7. euro858.txt: code page
858 text with the euro sign; euro858.ref: its lines as Python's cp858 codec decodes them,
in UTF-8, joined by 0x1E. fixed.txt: lines shorter and longer than 3 + 4 + 2 characters."""
import os
import sys

folder = sys.argv[1]
with open(os.path.join(folder, "five.txt"), "w", newline="") as f:
    f.write("a;b;c;d;e\r\n1;2;3;4;5;6;7\r\n")
text = "Preis;12 \u20ac\r\nK\u00e4se;3 \u20ac\r\n"
data = text.encode("cp858")
with open(os.path.join(folder, "euro858.txt"), "wb") as f:
    f.write(data)
lines = [l for l in data.decode("cp858").split("\r\n") if l]
with open(os.path.join(folder, "euro858.ref"), "wb") as f:
    f.write("\x1e".join(lines).encode("utf-8"))
with open(os.path.join(folder, "fixed.txt"), "w", newline="") as f:
    f.write("abcdefghij\nabcd\nabcdefghijklmnop\n")
