"""Reads the 146-byte type part of a single-line text field from a field table entry
(201 bytes) with struct, from the byte table of the file form, and prints one item a line."""
import struct
import sys

entry = open(sys.argv[1], "rb").read()
ftype = struct.unpack_from("<H", entry, 0)[0]
part = entry[12:12 + 146]
counter = ftype == 3


def text(at, size):
    return part[at:at + size].split(b"\0")[0].decode("utf-8")


print("name", text(0, 14))
print("textflags", part[14])
print("format", text(15, 49))
header_at = 106 if counter else 125
magic = struct.unpack_from("<I", part, header_at)[0]
print("content", text(65, 40 if counter and magic == 0x12345678 else 49))
print("source", chr(part[115]))
print("database", part[116])
align, style, width = struct.unpack_from("<HHH", part, 117)
print("align", align)
print("style", style, "width", width, "font", part[123])
print("points", part[124])
print("longheader", "yes" if magic == 0x12345678 else "no")
if counter:
    group, setc, _, step = struct.unpack_from("<HHHH", part, 125)
    print("group", group, "setcounting", setc, "step", step, "sign", chr(part[133]))
elif magic != 0x12345678:
    print("dataname", text(125, 10))
height, interspace, fit = struct.unpack_from("<HHH", part, 135)
print("height", height, "interspace", interspace)
print("fit", fit)
print("options", part[141], "fore", part[142], "startpos", part[143], "styleflags", part[144], "back", part[145])
