"""Reads the 153-byte type part of a multi-line text field from a field table entry
(201 bytes) with struct, from the byte table of the file form, and prints one item a line."""
import struct
import sys

entry = open(sys.argv[1], "rb").read()
part = entry[12:12 + 153]


def text(at, size):
    return part[at:at + size].split(b"\0")[0].decode("utf-8")


print("type", struct.unpack_from("<H", entry, 0)[0])
print("name", text(0, 14))
print("flags", part[14] & 0x7F, "back", part[14] >> 7)
print("contentlength", struct.unpack_from("<H", part, 15)[0])
print("flags3", part[17], "fore", part[18])
print("source", chr(part[21]), "linedistance", part[22])
align, style, width = struct.unpack_from("<HHH", part, 23)
print("align", align, "style", style, "width", width)
print("font", part[29], "high", part[30])
height, spacing, tabs = struct.unpack_from("<HHI", part, 31)
print("height", height, "spacing", spacing, "tabs", hex(tabs))
print("database", part[39])
if struct.unpack_from("<I", part, 40)[0] == 0x12345678:
    print("dbname long", struct.unpack_from("<H", part, 48)[0])
else:
    head = part[40:50].split(b"\0")[0]
    tail = part[77:92].split(b"\0")[0] if len(head) == 10 else b""
    print("dbname", (head + tail).decode("utf-8"))
print("file", text(51, 20))
skip, limit, include, ignore, maxc = struct.unpack_from("<BBBBH", part, 71)
print("skip", skip, "limit", limit, "include", include, "ignore", ignore, "max", maxc)
print("ansi", part[92], "flags2", part[97] & 0xFC, "preprinted", part[97] & 1, "locked", (part[97] >> 1) & 1)
print("sources", struct.unpack_from("<I", part, 98)[0])
print("backcolor", part[102], "autosize", part[103])
