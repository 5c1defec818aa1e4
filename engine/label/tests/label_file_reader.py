"""Reads a whole binary label file with struct, from the byte tables of the file form:
header, field table with its closing record, printer configuration, text block and the
long names after the fields' data. Prints what it finds one item a line."""
import struct
import sys

data = open(sys.argv[1], "rb").read()
magic = data[0:4].decode("latin-1")
count, major, minor = struct.unpack_from("<HBB", data, 40)
marker, clen, cofs = struct.unpack_from("<HII", data, 78)
tmark, tofs = struct.unpack_from("<II", data, 125)
print("magic", magic, "version", major, minor, "encoding", data[93], "records", count)
print("driver", data[30:39].split(b"\0")[0].decode("latin-1"), "config", data[13])
print("size", struct.unpack_from("<HH", data, 14))
if marker == 0x55AA:
    print("configuration", clen, "at", cofs, "bytes", data[cofs:cofs + clen][:4].hex())
assert tmark == 0x12091952
tlen = struct.unpack_from("<I", data, tofs)[0]
extra = data[tofs + 4:tofs + 364].split(b"\0")[0].decode("utf-8")
conn = data[tofs + 364:tofs + 565].split(b"\0")[0].decode("utf-8")
print("texts", tlen, "at", tofs, repr(extra), repr(conn))
end = None
for k in range(count):
    at = 142 + k * 201
    ftype, dofs, dlen = struct.unpack_from("<HII", data, at)
    if ftype == 99:
        rtype = struct.unpack_from("<H", data, at + 173)[0]
        server = data[at + 42:at + 57].split(b"\0")[0].decode("latin-1")
        topic = data[at + 57:at + 72].split(b"\0")[0].decode("latin-1")
        print("closing", rtype, "end", dofs, "flag", data[at + 10], server, topic)
        end = dofs
        continue
    name = data[at + 12:at + 26]
    if struct.unpack_from("<I", name, 0)[0] == 0x12345678:
        nlen, nofs = struct.unpack_from("<HI", data, at + 20)
        mark, kind, pad, n = struct.unpack_from("<BBHI", data, nofs)
        assert mark == 0xAA and pad == 0 and nofs + nlen <= len(data)
        name = data[nofs + 8:nofs + 8 + n]
    print("field", ftype, "name", name.split(b"\0")[0].decode("utf-8"), "data", dofs, dlen,
          "box", struct.unpack_from("<hhhh", data, at + 165))
print("length", len(data), "end", end)
