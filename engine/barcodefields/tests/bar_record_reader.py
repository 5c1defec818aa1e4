"""Reads the 153-byte type part of a linear barcode field from a field table entry (201
bytes) with struct, from the byte table of the file form, and prints one item a line."""
import struct
import sys

entry = open(sys.argv[1], "rb").read()
ftype = struct.unpack_from("<H", entry, 0)[0]
bar = entry[12:12 + 153]
counter = ftype == 6


def text(at, size):
    return bar[at:at + size].split(b"\0")[0].decode(sys.argv[2] if len(sys.argv) > 2 else "latin-1")


print("name", text(0, 14))
print("flags", bar[14])
print("format", text(15, 50))
header_at = 106 if counter else 133
magic = struct.unpack_from("<I", bar, header_at)[0]
print("content", text(65, 41 if counter and magic == 0x12345678 else 50))
print("source", chr(bar[115]), "fontsize", bar[116])
btype, height, width, ratio = struct.unpack_from("<HHHH", bar, 117)
print("bartype", btype, "height", height, "width", width, "ratio", ratio)
print("display", bar[125], "align", bar[126], "check", bar[127], "bitmap", bar[128])
print("separator", bar[129], "segments", bar[130])
print("longheader", "yes" if magic == 0x12345678 else "no")
if counter:
    group, setc, _, step = struct.unpack_from("<HHHH", bar, 133)
    print("group", group, "setcounting", setc, "step", step, "sign", chr(bar[141]))
    print("printindex", struct.unpack_from("<H", bar, 143)[0])
elif magic != 0x12345678:
    print("othername", text(133, 10))
print("counterflags", bar[145], "color", bar[146], "upc", bar[147], bar[148])
print("startpos", bar[149], "quiet", bar[150], "dbnumber", bar[151], "options", bar[152])
