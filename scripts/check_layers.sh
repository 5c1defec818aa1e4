#!/usr/bin/env bash
# Checks every #include of the sources and every library a CMakeLists.txt links against the
# layer order (docs/layers.md): nothing includes or links a floor above its own, and outside
# a module's folder only the header that declares the module's entry points (the one with
# OVN_EXPORT) is included. Inside floor 5 the rooms keep their own order for includes: no
# source of a room includes a header of a room above it, and the two field families include
# nothing of each other (tests and fuzz targets try a room with those above it and are left
# out of this); so do the sub-folders of the label model, as far as LABEL_ROOMS lists them. Outside the printing rooms and the drivers, the printer is reached only
# through its face (engine/printing/driver/LabelPrinter.h): no source names a sub-code
# (`subcode::`) or the driver host (`CPrinter`), or includes the host's header; tests,
# fuzz targets, benchmarks and test support play the driver or the host and are left out.
# Prints each offending line; exit 1 if any.
# Usage: check_layers.sh [source-root]
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
exec python3 - "$root" <<'PY'
import os, re, sys

root = sys.argv[1]

# Folder -> floor; the longest matching folder wins. A folder missing here is an error, so
# that every new top-level folder gets its place.
FLOORS = {
    "platform": 1,
    "modules": 2,            # modules on the platform alone: LangStrings, JpegIO, dither, barcodes
    "ui": 2,
    "engine/core": 3,
    "modules/dblink": 4,     # keeps its connection files through the engine's SQL layer
    "modules/drivertools/prncatalog": 6,  # links the engine's SQLite layer and printer store
    "modules/dsbridge": 4,   # stands on the core's connection texts and column formats
    "engine": 6,             # LabelEngine itself
    "engine/label": 5,
    "engine/fields": 5,
    "engine/barcodefields": 5,
    "engine/printing": 5,
    "engine/remote": 5,
    "PrinterDrivers": 6,
    "PrinterDrivers/framework": 5,
    "designer": 6,
    "asciisrv": 6,
    "asciisrv/core": 6,      # the server's model, which its program, tests and fuzz targets link
    "tools": 6,
    "logoeditor": 6,
    "printserver": 6,
    "setup": 6,
    "bench": 6,
    "testsupport": 1,
    "testsupport/host": 3,   # a recording host and a test label for the engine core
    "testsupport/driver": 5, # the recording fake driver and a test label for the driver host
    "testsupport/label": 5,  # field classes and a printer binding for tests of the label model
    "testsupport/textdriver": 6,  # the text-printer layer's test driver, a driver of its own
    "data": 1,
    "cmake": 1,
}
NAMES = {1: "platform", 2: "modules on the platform", 3: "engine core", 4: "modules on the core",
         5: "label, fields, printing, remote, driver frame", 6: "drivers and programs"}
# The rooms of floor 5, low to high; folders of one rank are one room, except the siblings,
# which include nothing of each other. A folder of floor 5 missing here is in no room.
ROOMS = {
    "engine/printing/stores": 1,
    "engine/printing/driver": 1,
    "PrinterDrivers/framework": 1,
    "engine/label": 2,
    "engine/fields": 3,
    "engine/barcodefields": 3,
    "engine/printing/job": 4,
    "engine/remote": 5,
}
ROOM_NAMES = {1: "printer stores, driver host and driver frame", 2: "label model", 3: "field kinds",
              4: "print job", 5: "remote control"}
SIBLINGS = {"engine/fields", "engine/barcodefields"}
# The sub-folders of the label model, low to high (docs/layers.md gives the whole order);
# listed are the ones whose order holds so far.
LABEL_ROOMS = {
    "engine/label/dates": 1,
    "engine/label/model": 2,
    "engine/label/files": 3,
}
# Folders that never include or link a lower folder although the floors would allow it:
# the driver frame stands on the platform alone, so that a driver carries no engine core.
NEVER = {"PrinterDrivers/framework": ("engine/core",)}
# Model libraries that run without any window: they link no widget library (their tests
# may, to try them with the dialogs).
NO_WIDGETS = ("asciisrv/core/",)
WIDGET_LIBS = {"Qt6::Widgets", "OvnUi"}
ROOM_EXEMPT = ("tests", "fuzz")
SKIP_DIRS = {".git", "build", ".ci"}
SOURCE_EXT = (".h", ".hpp", ".c", ".cc", ".cpp", ".inl")
# Benchmarks measure a module's own classes; they may include its inner headers.
INNER_HEADERS_ALLOWED = ("bench/",)


def floor_of(rel):
    parts = rel.split("/")
    for n in range(len(parts), 0, -1):
        key = "/".join(parts[:n])
        if key in FLOORS:
            return FLOORS[key]
    return None


def room_of(rel, rooms=ROOMS):
    parts = rel.split("/")
    if any(p in ROOM_EXEMPT for p in parts):
        return None
    for n in range(len(parts), 0, -1):
        key = "/".join(parts[:n])
        if key in rooms:
            return key
    return None


def within(rel, folder):
    return rel == folder or rel.startswith(folder + "/")


def never_of(rel, target):
    """(folder, barred folder) when rel's folder never uses target's; tests are left out."""
    if any(p in ROOM_EXEMPT for p in rel.split("/")):
        return None
    for folder, barred in NEVER.items():
        if within(rel, folder):
            for b in barred:
                if within(target, b):
                    return folder, b
    return None


def module_of(rel):
    # modules/<name>/...: the unit whose inner headers stay inside it
    parts = rel.split("/")
    return "/".join(parts[:2]) if parts[0] == "modules" and len(parts) > 2 else None


def walk(names=None, exts=None):
    for dirpath, dirnames, filenames in os.walk(root):
        dirnames[:] = sorted(d for d in dirnames if d not in SKIP_DIRS and not d.startswith("build"))
        for f in sorted(filenames):
            if (names and f in names) or (exts and f.endswith(exts)):
                yield os.path.relpath(os.path.join(dirpath, f), root)


problems = []


def report(rel, line, text):
    problems.append(f"{rel}:{line}: {text}")


def describe(floor):
    return f"floor {floor} ({NAMES[floor]})"


# Includes.
exports_cache = {}


def declares_entry_points(rel):
    if rel not in exports_cache:
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            exports_cache[rel] = "OVN_EXPORT" in f.read()
    return exports_cache[rel]


include_re = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
for rel in walk(exts=SOURCE_EXT):
    own = floor_of(rel)
    if own is None:
        report(rel, 1, "folder missing from the layer table in scripts/check_layers.sh")
        continue
    with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
        lines = f.readlines()
    for number, line in enumerate(lines, 1):
        m = include_re.match(line)
        if not m:
            continue
        name = m.group(1)
        local = os.path.normpath(os.path.join(os.path.dirname(rel), name))
        target = local if os.path.isfile(os.path.join(root, local)) else os.path.normpath(name)
        if not os.path.isfile(os.path.join(root, target)):
            continue  # a system or generated header
        theirs = floor_of(target)
        if theirs is None:
            continue
        if theirs > own:
            report(rel, number, f'includes "{name}" of {describe(theirs)} from {describe(own)}')
            continue
        barred = never_of(rel, target)
        if barred:
            report(rel, number, f'includes "{name}" of {barred[1]} from {barred[0]}, which never uses it')
            continue
        mine, other = room_of(rel), room_of(target)
        if mine and other and mine != other:
            if ROOMS[other] > ROOMS[mine]:
                report(rel, number, f'includes "{name}" of the {ROOM_NAMES[ROOMS[other]]} ({other}) '
                                    f"from the {ROOM_NAMES[ROOMS[mine]]} ({mine})")
                continue
            if mine in SIBLINGS and other in SIBLINGS:
                report(rel, number, f'includes "{name}" of {other} from its sibling {mine}')
                continue
        mine, other = room_of(rel, LABEL_ROOMS), room_of(target, LABEL_ROOMS)
        if mine and other and LABEL_ROOMS[other] > LABEL_ROOMS[mine]:
            report(rel, number, f'includes "{name}" of {other} from {mine}, which stands below it')
            continue
        module = module_of(target)
        if (module and module_of(rel) != module and not rel.startswith(INNER_HEADERS_ALLOWED)
                and not declares_entry_points(target)):
            report(rel, number, f'includes "{name}", an inner header of {module}; '
                                f"use the header that declares its entry points")


# The one door to the printer.
DOOR_ROOMS = ("engine/printing/", "PrinterDrivers/")
DOOR_EXEMPT = ("bench/", "testsupport/")
door_words = [(re.compile(r"\bsubcode::"), "names a sub-code (`subcode::`); ask the printer face by name"),
              (re.compile(r"\bCPrinter\b"), "names the driver host (`CPrinter`); use the printer face"),
              (re.compile(r'^\s*#\s*include\s*"engine/printing/driver/Printer\.h"'),
               "includes the driver host's header; include engine/printing/driver/LabelPrinter.h")]
for rel in walk(exts=SOURCE_EXT):
    if rel.startswith(DOOR_ROOMS + DOOR_EXEMPT) or any(p in ROOM_EXEMPT for p in rel.split("/")):
        continue
    with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            for word, why in door_words:
                if word.search(line):
                    report(rel, number, why)


# Links.
def cmake_commands(text):
    """(command, arguments, line of each argument) of every command, comments removed."""
    text = re.sub(r"#[^\n]*", "", text)
    for m in re.finditer(r"\b([A-Za-z_][A-Za-z0-9_]*)\s*\(", text):
        depth, i = 1, m.end()
        while i < len(text) and depth:
            depth += {"(": 1, ")": -1}.get(text[i], 0)
            i += 1
        body = text[m.end():i - 1]
        args = []
        for a in re.finditer(r'"[^"]*"|[^\s"]+', body):
            line = text.count("\n", 0, m.end() + a.start()) + 1
            args.append((a.group(0).strip('"'), line))
        yield m.group(1).lower(), args


DEFINES = {"add_library", "add_executable", "orvane_module", "orvane_driver", "orvane_test", "orvane_bench",
           "orvane_fuzz_target"}
KEYWORDS = {"PUBLIC", "PRIVATE", "INTERFACE", "LIBS", "PUBLIC_LIBS", "PARTS", "SOURCES", "CORPUS", "DEPENDS", "SLOW",
            "COST", "STATIC", "SHARED", "OBJECT", "MODULE", "ALIAS", "IMPORTED"}

cmake_files = [rel for rel in walk(names={"CMakeLists.txt"}) if "/" in rel]
parsed = {}
defined = {}
defined_in = {}  # target -> the CMakeLists.txt that defines it
for rel in cmake_files:
    with open(os.path.join(root, rel), encoding="utf-8") as f:
        parsed[rel] = list(cmake_commands(f.read()))
    for command, args in parsed[rel]:
        if command in DEFINES and args and "$" not in args[0][0]:
            defined[args[0][0]] = floor_of(rel)
            defined_in[args[0][0]] = rel
            if command in ("orvane_module", "orvane_driver"):
                defined[args[0][0] + "Core"] = floor_of(rel)  # the module's object library


def linked(command, args):
    if command in ("target_link_libraries", "add_dependencies"):
        return args[1:]
    if command in DEFINES and command != "add_library":
        out, on = [], False
        for a, line in args[1:]:
            if a in KEYWORDS:
                on = a in ("LIBS", "PUBLIC_LIBS", "PARTS", "DEPENDS")  # what it links or loads
            elif on:
                out.append((a, line))
        return out
    return []


for rel in cmake_files:
    own = floor_of(rel)
    if own is None:
        report(rel, 1, "folder missing from the layer table in scripts/check_layers.sh")
        continue
    for command, args in parsed[rel]:
        for name, line in linked(command, args):
            # "$<LINK_LIBRARY:WHOLE_ARCHIVE,X>" links X
            name = re.sub(r"^\$<LINK_LIBRARY:[^,]*,(.*)>$", r"\1", name)
            if (rel.startswith(NO_WIDGETS) and name in WIDGET_LIBS
                    and not any(f"/{x}/" in "/" + rel for x in ROOM_EXEMPT)):
                report(rel, line, f"links {name}: this folder's library runs without windows")
            theirs = defined.get(name)
            if theirs is not None and theirs > own:
                report(rel, line, f"links {name} of {describe(theirs)} from {describe(own)}")
                continue
            barred = never_of(rel, defined_in[name]) if name in defined_in else None
            if barred:
                report(rel, line, f"links {name} of {barred[1]} from {barred[0]}, which never uses it")

for p in problems:
    print(p)
if problems:
    print(f"{len(problems)} dependencies against the layer order", file=sys.stderr)
    sys.exit(1)
PY
