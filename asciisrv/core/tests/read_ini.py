#!/usr/bin/env python3
"""Prints every key of an ini file as Python's configparser reads it: one line per key,
section, key and value separated by the unit separator (0x1F), in UTF-8."""
import configparser
import sys

parser = configparser.ConfigParser(interpolation=None, strict=True, delimiters=("=",))
parser.optionxform = str  # keys keep their case
with open(sys.argv[1], encoding="utf-8-sig") as f:
    parser.read_file(f)
out = []
for section in parser.sections():
    for key, value in parser.items(section):
        out.append("\x1f".join((section, key, value)))
sys.stdout.buffer.write(("\n".join(out) + "\n").encode("utf-8"))
