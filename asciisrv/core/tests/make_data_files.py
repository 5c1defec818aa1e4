#!/usr/bin/env python3
"""Writes data-file fixtures into a folder, in every encoding and line end the server reads,
and beside each the records Python reads from it: its own decoding, line splitting and csv
module with the server's quote rules (a quote inside a quoted value written \\").

manifest.txt: one line per fixture: file name, encoding number (0 ANSI, 1 UTF-8,
2 UTF-16LE, 3 code page), code page, separator as a number; tab-separated.
<file>.ref: the records, values joined by 0x1F and records by 0x1E, in UTF-8."""
import csv
import os
import re
import sys

folder = sys.argv[1]

ROWS = {
    "cp1252": [["Article", "Qty", "Name"], ["A-100", "3", "Müller; Söhne €"], ["B-7", "12", 'The "best" crate'],
               ["C", "", "ends empty"], ["D", "1", ""]],
    "cp850": [["Code", "Size"], ["X1", "Größe ½"], ["X2", "ÆØÅ; åøæ"]],
    "unicode": [["Code", "Text"], ["U1", "Ωmega 漢字"], ["U2", "smile 🙂; ok"], ["U3", 'say "hi"']],
}
# name, rows, Python codec, encoding number, code page, with a byte-order mark
KINDS = [
    ("ansi", "cp1252", "cp1252", 0, 0, False),
    ("cp850", "cp850", "cp850", 3, 850, False),
    ("cp1252page", "cp1252", "cp1252", 3, 1252, False),
    ("utf8", "unicode", "utf-8", 1, 0, False),
    ("utf8bom", "unicode", "utf-8", 1, 0, True),
    ("utf16", "unicode", "utf-16-le", 2, 0, False),
    ("utf16bom", "unicode", "utf-16-le", 2, 0, True),
]
ENDS = [("crlf", "\r\n"), ("lf", "\n"), ("cr", "\r")]
SEPARATORS = [";", ",", "\t"]


def dialect(sep):
    return dict(delimiter=sep, quotechar='"', escapechar="\\", doublequote=False)


def written(value, sep):
    """A value as a producing program writes it: quoted when it holds the separator or a
    quote, a quote inside escaped with a backslash; csv reads it back independently."""
    if sep in value or '"' in value:
        return '"' + value.replace('"', '\\"') + '"'
    return value


manifest = []
for k, (name, rows, codec, number, page, bom) in enumerate(KINDS):
    for e, (end_name, end) in enumerate(ENDS):
        sep = SEPARATORS[(k + e) % len(SEPARATORS)]
        text = "".join(sep.join(written(v, sep) for v in row) + end for row in ROWS[rows])
        # empty lines between records are no records
        text = text.replace(end, end + end, 1) + end
        data = text.encode(codec)
        if bom:
            data = ("\ufeff").encode(codec) + data
        file = f"{name}-{end_name}.txt"
        with open(os.path.join(folder, file), "wb") as f:
            f.write(data)
        # the reference: Python's own reading of the bytes
        decoded = data.decode(codec)
        if bom:
            decoded = decoded[1:]
        lines = [l for l in re.split(r"\r\n|\r|\n", decoded) if l]
        records = list(csv.reader(lines, **dialect(sep)))
        with open(os.path.join(folder, file + ".ref"), "wb") as f:
            f.write("\x1e".join("\x1f".join(r) for r in records).encode("utf-8"))
        manifest.append(f"{file}\t{number}\t{page}\t{ord(sep)}")
with open(os.path.join(folder, "manifest.txt"), "w") as f:
    f.write("\n".join(manifest) + "\n")
