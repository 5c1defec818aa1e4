#!/usr/bin/env python3
"""Writes an orders data file for the record viewer and print set-up tests, and beside it
what Python reads from it.

argv: folder, number of records. orders.txt (UTF-8): a header line "Name ;Price  ;Qty",
then one record per line: a name (every 7th holds "|", every 11th the separator inside
quotes, every 5th "AB"), a price, and a quantity that is empty every 4th record and
"n/a" every 9th. orders.ref: the records csv reads, values joined by 0x1F and records by
0x1E, header first. qty.sum: the sum of the quantities Python takes for numbers."""
import csv
import os
import sys

folder, count = sys.argv[1], int(sys.argv[2])


def written(value):
    if ";" in value or '"' in value:
        return '"' + value.replace('"', '\\"') + '"'
    return value


rows = [["Name ", "Price  ", "Qty"]]
for i in range(count):
    name = f"item {i}"
    if i % 7 == 3:
        name += " a|b"
    if i % 11 == 5:
        name += "; boxed"
    if i % 5 == 2:
        name += " AB"
    qty = str(i % 6 + 1)
    if i % 4 == 1:
        qty = ""
    elif i % 9 == 4:
        qty = "n/a"
    rows.append([name, f"{i % 100}.{i % 10}5", qty])

with open(os.path.join(folder, "orders.txt"), "w", encoding="utf-8", newline="") as f:
    for r in rows:
        f.write(";".join(written(v) for v in r) + "\r\n")

with open(os.path.join(folder, "orders.txt"), encoding="utf-8", newline="") as f:
    lines = [l for l in f.read().split("\r\n") if l]
read = list(csv.reader(lines, delimiter=";", quotechar='"', escapechar="\\", doublequote=False))
with open(os.path.join(folder, "orders.ref"), "wb") as f:
    f.write("\x1e".join("\x1f".join(r) for r in read).encode("utf-8"))
total = sum(int(r[2]) for r in read[1:] if r[2].strip().isdigit())
with open(os.path.join(folder, "qty.sum"), "w") as f:
    f.write(str(total))
