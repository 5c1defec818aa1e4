#!/usr/bin/env python3
"""Writes the seed corpus of the TrueType name-table reader: a small well-formed face and
damaged forms of it (each damage a file). Run from this folder; review the files before
committing them."""
import struct
import os


def name_table(records, strings_first=b""):
    """records: (platform, encoding, language, name id, bytes)."""
    storage = strings_first
    rows = b""
    for platform, encoding, language, name_id, text in records:
        rows += struct.pack(">6H", platform, encoding, language, name_id, len(text), len(storage))
        storage += text
    head = struct.pack(">3H", 0, len(records), 6 + len(rows))
    return head + rows + storage


def font(tables, version=0x00010000, num_tables=None):
    count = len(tables) if num_tables is None else num_tables
    out = struct.pack(">IHHHH", version, count, 16, 0, 0)
    offset = 12 + 16 * len(tables)
    body = b""
    for tag, data in tables:
        out += tag + struct.pack(">III", 0, offset + len(body), len(data))
        body += data
    return out + body


def utf16(text):
    return text.encode("utf-16-be")


WINDOWS = [(3, 1, 0x409, 1, utf16("Seed Sans")), (3, 1, 0x409, 2, utf16("Bold Italic"))]
MAC_FIRST = [(1, 0, 0, 1, b"Mac Family"), (1, 0, 0, 2, b"Regular")] + WINDOWS


def main():
    good = font([(b"head", b"\0" * 54), (b"name", name_table(WINDOWS))])
    seeds = {
        "good.ttf": good,
        "mac-first.ttf": font([(b"name", name_table(MAC_FIRST))]),
        "mac-only.ttf": font([(b"name", name_table(MAC_FIRST[:2]))]),
        "truncated-head.ttf": good[:7],
        "truncated-tables.ttf": good[:30],
        "truncated-names.ttf": good[: len(good) - 10],
        "wrong-version.ttf": font([(b"name", name_table(WINDOWS))], version=0x4F54544F),
        "no-name-table.ttf": font([(b"head", b"\0" * 54)]),
        "many-tables.ttf": font([(b"name", name_table(WINDOWS))], num_tables=0xFFFF),
        "long-family.ttf": font([(b"name", name_table([(3, 1, 0x409, 1, utf16("F" * 120))]))]),
        "odd-length.ttf": font([(b"name", name_table([(3, 1, 0x409, 1, b"\0A\0")]))]),
        "empty-family.ttf": font([(b"name", name_table([(3, 1, 0x409, 1, b"")]))]),
        "zero-bytes.ttf": font([(b"name", name_table([(3, 1, 0x409, 1, b"\0\0\0\0")]))]),
    }
    # a name table whose offset and count point far beyond the file
    beyond = bytearray(good)
    struct.pack_into(">I", beyond, 12 + 16 + 8, 0xFFFFFFF0)
    seeds["name-offset-beyond.ttf"] = bytes(beyond)
    huge_count = bytearray(good)
    name_at = struct.unpack_from(">I", good, 12 + 16 + 8)[0]
    struct.pack_into(">H", huge_count, name_at + 2, 0xFFFF)
    seeds["huge-count.ttf"] = bytes(huge_count)
    string_beyond = bytearray(good)
    struct.pack_into(">H", string_beyond, name_at + 6 + 10, 0xFFFF)
    seeds["string-beyond.ttf"] = bytes(string_beyond)
    storage_beyond = bytearray(good)
    struct.pack_into(">H", storage_beyond, name_at + 4, 0xFFFF)
    seeds["storage-beyond.ttf"] = bytes(storage_beyond)
    os.makedirs("corpus/truetype", exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join("corpus/truetype", name), "wb") as f:
            f.write(data)


main()
