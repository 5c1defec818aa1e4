"""Reads a field table entry (201 bytes) and a long data block with struct, from the byte
tables of the file form, and prints what it finds one item a line."""
import struct
import sys

entry = open(sys.argv[1], "rb").read()
ftype, lofs, llen = struct.unpack_from("<HII", entry, 0)
rec = entry[10:]
flags = rec[0]
left, top, right, bottom = struct.unpack_from("<hhhh", rec, 155)
rtype, rotation = struct.unpack_from("<Hh", rec, 163)
fore = rec[167] + rec[168] * 256 + rec[169] * 65536
back = rec[170] + rec[171] * 256 + rec[172] * 65536
print("type", ftype, "offset", lofs, "length", llen)
print("flags", flags, "box", left, top, right, bottom, "rtype", rtype, "rotation", rotation)
print("colors", fore, back, "disabled", rec[175], "fontflags", rec[189], "marker", rec[190])
print("ttname", rec[177:189].rstrip(b"\0").decode("latin-1"), "check", rec[176])

block = open(sys.argv[2], "rb").read()
at = 0
while len(block) - at > 8:
    mark, kind, pad, n = struct.unpack_from("<BBHI", block, at)
    assert mark == 0xAA and pad == 0
    if kind == 0xFF:
        print("end", n, "tail", block[at + 8])
        break
    data = block[at + 8: at + 8 + n]
    if kind == 6:
        print("kind", kind, struct.unpack("<i", data)[0])
    else:
        print("kind", kind, n, data.rstrip(b"\0").decode("latin-1"))
    at += 8 + n
