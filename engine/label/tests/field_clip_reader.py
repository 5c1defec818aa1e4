"""Reads a field's clipboard object: the 12-byte head with struct, then the 720-byte common
record laid out from its member list as a 32-bit little-endian structure with natural
alignment (handles are 32 bits). The record's size fixes the length of the text classes'
highlight data, of which only the last four 32-bit members belong to the base. Prints one
item a line."""
import ctypes
import struct
import sys

RECORD_BYTES = 720


def record_type(hilite_prefix):
    class Record(ctypes.LittleEndianStructure):
        _fields_ = [
            ("valid", ctypes.c_uint8),
            ("skip_display", ctypes.c_uint8),
            ("name", ctypes.c_uint16 * 100),
            ("driver_id", ctypes.c_uint16 * 101),
            ("comment", ctypes.c_uint16 * 101),
            ("print_disabled", ctypes.c_uint8),
            ("locked", ctypes.c_uint8),
            ("pre_printed", ctypes.c_uint8),
            ("back_side", ctypes.c_uint8),
            ("box", ctypes.c_int32 * 4),
            ("field_type", ctypes.c_uint16),
            ("rotation", ctypes.c_int16),
            ("font_name_flags", ctypes.c_uint8),
            ("data_object", ctypes.c_uint32),
            ("rotated_bitmap", ctypes.c_uint32),
            ("hilite_rest", ctypes.c_uint8 * hilite_prefix),
            ("hilite_active", ctypes.c_int32),
            ("saved_bk_mode", ctypes.c_int32),
            ("saved_bk_color", ctypes.c_uint32),
            ("saved_text_color", ctypes.c_uint32),
            ("head_number", ctypes.c_uint8),
            ("head_number_bk", ctypes.c_uint8),
            ("color_marker", ctypes.c_uint8),
            ("fore_color", ctypes.c_uint32),
            ("back_color", ctypes.c_uint32),
        ]

    return Record


sizes = [n for n in range(0, 400, 4) if ctypes.sizeof(record_type(n)) == RECORD_BYTES]
assert len(sizes) == 1, sizes
Record = record_type(sizes[0])


def wide(units):
    out = []
    for u in units:
        if u == 0:
            break
        out.append(chr(u))
    return "".join(out)


obj = open(sys.argv[1], "rb").read()
ftype, long_len, part_len = struct.unpack_from("<III", obj, 0)
assert len(obj) >= 12 + RECORD_BYTES + long_len + part_len
r = Record.from_buffer_copy(obj, 12)
print("head", ftype, long_len, part_len)
for name in ("valid", "skip_display", "print_disabled", "locked", "pre_printed", "back_side"):
    print(name, getattr(r, name), "at", getattr(Record, name).offset)
for name in ("name", "driver_id", "comment"):
    print(name, wide(getattr(r, name)), "at", getattr(Record, name).offset)
print("box", *r.box, "at", Record.box.offset)
for name in ("field_type", "rotation", "font_name_flags", "data_object", "rotated_bitmap", "hilite_active",
             "saved_bk_mode", "saved_bk_color", "saved_text_color", "head_number", "head_number_bk",
             "color_marker", "fore_color", "back_color"):
    print(name, getattr(r, name), "at", getattr(Record, name).offset)
rest = obj[12 + RECORD_BYTES:]
print("long", rest[:long_len].hex())
print("part", rest[long_len:long_len + part_len].hex())
