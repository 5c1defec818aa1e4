#!/usr/bin/env python3
"""Writes the seed files of BinaryLabelFuzz: small binary label files whose field
entries are empty records of each kind, a file without records and one with the
closing record only. Run from this folder; the files are kept in the tree."""
import struct

HEADER, ENTRY = 142, 201


def label(magic, types, settings=True):
    h = bytearray(HEADER)
    h[0:4] = magic
    struct.pack_into('<iiiii', h, 4, 1, 800, 600, 1, 0)
    h[30:36] = b'zebra\0'
    struct.pack_into('<H', h, 40, len(types))
    if settings:
        h[88] = ord('Z')
        h[93] = 0x80 if magic == b'LABU' else 0
    body = bytearray()
    for n, t in enumerate(types):
        e = bytearray(ENTRY)
        struct.pack_into('<HII', e, 0, t, 0, 0)
        e[12:12 + 6] = b'F%03d\0' % n
        body += e
    return bytes(h + body)


seeds = {
    'no-records': label(b'LAB0', []),
    'closing-only': label(b'LABU', [99]),
    'old-header': label(b'LAB0', [1], settings=False),
    'every-kind': label(b'LABU', [1, 2, 3, 5, 7, 8, 9, 11, 12, 13, 16, 17, 99]),
}
for name, data in seeds.items():
    with open('binary-corpus/' + name, 'wb') as f:
        f.write(data)
