"""Reads the shape fields (line 9, rectangle 8, circle 12) with struct, from the byte tables
of their records: "file PATH" reads every field entry of a binary label file (201-byte
entries from offset 142, the record at entry offset 10, its type part at record offset 2);
"clip PATH" reads one clipboard object (12-byte head, 720-byte common record, long data,
then the members). Prints one line per shape."""
import struct
import sys

NAMES = {8: "RECTANGLE", 9: "LINE", 12: "CIRCLE"}


def type_part(ftype, part, box):
    name = part[0:14].split(b"\0")[0].decode("utf-8")
    flags = part[14]
    thickness, linetype = struct.unpack_from("<HH", part, 15)
    out = [NAMES[ftype], "name=" + name, "back=%d" % (flags >> 7), "thickness=%d" % thickness,
           "linetype=%d" % linetype]
    if ftype == 12:
        color, backcolor, state = part[19], part[20], part[21]
        out += ["flags=%d" % (flags & 0x7F), "fill=%d" % ((flags >> 4) & 1), "color=%d" % color,
                "backcolor=%d" % backcolor]
        unwritten = part[22:25]
    else:
        color, state = part[23], part[24]
        if ftype == 9:
            out.append("invert=%d" % part[22])
            unwritten = part[19:22]
        else:
            unwritten = part[19:23]
        out += ["lowflags=%d" % (flags & 0x7F), "color=%d" % color]
    out += ["preprinted=%d" % (state & 1), "locked=%d" % ((state >> 1) & 1),
            "unwritten=" + unwritten.hex(), "box=%d,%d,%d,%d" % box]
    return " ".join(out)


def read_file(path):
    data = open(path, "rb").read()
    count = struct.unpack_from("<H", data, 40)[0]
    for k in range(count):
        at = 142 + k * 201
        ftype = struct.unpack_from("<H", data, at)[0]
        if ftype not in NAMES:
            continue
        record = data[at + 10:at + 201]
        box = struct.unpack_from("<hhhh", record, 155)
        print(type_part(ftype, record[2:155], box))


def read_clip(path):
    data = open(path, "rb").read()
    ftype, longlen, typelen = struct.unpack_from("<III", data, 0)
    members = data[12 + 720 + longlen:12 + 720 + longlen + typelen]
    out = [NAMES[ftype], "bytes=%d" % typelen]
    if ftype == 12:
        flags, thickness, linetype = struct.unpack_from("<BHH", members, 0)
        out += ["flags=%d" % flags, "thickness=%d" % thickness, "linetype=%d" % linetype]
    elif ftype == 9:
        thickness, linetype, invert = struct.unpack_from("<HHB", members, 0)
        out += ["thickness=%d" % thickness, "linetype=%d" % linetype, "invert=%d" % invert]
    else:
        thickness, linetype = struct.unpack_from("<HH", members, 0)
        out += ["thickness=%d" % thickness, "linetype=%d" % linetype]
    print(" ".join(out))


if __name__ == "__main__":
    {"file": read_file, "clip": read_clip}[sys.argv[1]](sys.argv[2])
