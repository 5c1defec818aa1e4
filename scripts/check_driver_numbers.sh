#!/usr/bin/env bash
# Checks that no driver source gives a bar type or a capability bit a bare number: bar types
# are compared, switched on and listed by their names in PrinterDrivers/framework/codes/BarCodes.h
# (bartype::), capability words composed from the bits of codes/Capabilities.h (prncap::).
# Flags a comparison of a name with "type" in it against a number of the bar types' range, a
# case label of that range in a switch on such a name, and a hex number combined with or
# compared to a name with "cap" in it (a static_assert that holds a word to its value is fine).
# Tests and fuzz targets are left out: they judge the numbers from outside. Prints each
# offending line; exit 1 if any.
# Usage: check_driver_numbers.sh [source-root]
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
exec python3 - "$root" <<'PY'
import os, re, sys

root = sys.argv[1]
top = os.path.join(root, "PrinterDrivers")
SKIP = {"tests", "fuzz"}
EXT = (".h", ".hpp", ".cpp", ".inc")
CODES = "PrinterDrivers/framework/codes/"

# the bar types' numbers: 100 ('d') to 124 ('|')
NUMBER = r"(?:1[01][0-9]|12[0-4])"
TYPED = r"[A-Za-z_][\w.>-]*[Tt]ype\w*"
compare = re.compile(rf"\b{TYPED}\s*(?:==|!=|<=|>=|<|>)\s*{NUMBER}\b|\b{NUMBER}\s*(?:==|!=|<=|>=|<|>)\s*{TYPED}\b")
switch_on_type = re.compile(rf"\bswitch\s*\(\s*[^)]*[Tt]ype[^)]*\)\s*\{{")
case_number = re.compile(rf"\bcase\s+{NUMBER}\s*:")
cap_hex = re.compile(r"\b\w*[Cc]ap\w*\s*(?:=|==|!=|&|\||\+|\^|&=|\|=)\s*0[xX][0-9A-Fa-f]+|0[xX][0-9A-Fa-f]+\s*(?:&|\||==|!=)\s*\w*[Cc]ap\w*\b")


def strip_comments(text):
    # keeps the line count: block comments become as many newlines
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
    text = re.sub(r"//[^\n]*", "", text)
    return re.sub(r'"(?:\\.|[^"\\\n])*"', '""', text)


def switch_bodies(text):
    """(start, end) of the body of every switch on a name with "type" in it."""
    for m in switch_on_type.finditer(text):
        depth, i = 1, m.end()
        while i < len(text) and depth:
            depth += {"{": 1, "}": -1}.get(text[i], 0)
            i += 1
        yield m.end(), i


problems = []
for dirpath, dirnames, filenames in os.walk(top):
    dirnames[:] = sorted(d for d in dirnames if d not in SKIP)
    for f in sorted(filenames):
        if not f.endswith(EXT):
            continue
        rel = os.path.relpath(os.path.join(dirpath, f), root)
        if rel.startswith(CODES):
            continue  # where the numbers are named
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as h:
            text = strip_comments(h.read())
        lines = text.split("\n")
        for n, line in enumerate(lines, 1):
            if compare.search(line):
                problems.append(f"{rel}:{n}: a bar type compared with a bare number; use its bartype:: name")
            if cap_hex.search(line) and "static_assert" not in line:
                problems.append(f"{rel}:{n}: a capability word with a bare number; compose it from prncap:: bits")
        for start, end in switch_bodies(text):
            for m in case_number.finditer(text, start, end):
                n = text.count("\n", 0, m.start()) + 1
                problems.append(f"{rel}:{n}: a bar type as a bare case label; use its bartype:: name")

for p in sorted(set(problems)):
    print(p)
if problems:
    print(f"{len(set(problems))} bare driver numbers", file=sys.stderr)
    sys.exit(1)
PY
