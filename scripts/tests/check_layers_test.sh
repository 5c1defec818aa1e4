#!/usr/bin/env bash
# The layer check on a small tree: a clean tree passes; an upward include, an upward link and
# an inner header of a module each fail with their file and line, and so do the rooms of the
# label floor out of order (a field including the print job, the label a field class, one
# field family the other) and the label model's sub-folders (the model its files, the dates the
# model), the driver frame including or linking the engine core, a
# widget library linked by a model that runs without windows (its tests may link one), and a
# source outside the printing rooms that names a sub-code or the driver host or includes the
# host's header (tests may: they play the driver).
set -euo pipefail
check=$(cd "$(dirname "$0")/.." && pwd)/check_layers.sh
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/{platform,engine/core/view,engine/label/model,modules/langstrings}
mkdir -p "$tree"/engine/{fields,barcodefields,printing/job,fields/tests}
echo '#pragma once' > "$tree/platform/P.h"
echo '#pragma once' > "$tree/engine/label/model/Label.h"
printf '#pragma once\n#define OVN_EXPORT\nOVN_EXPORT int Load();\n' > "$tree/modules/langstrings/LangStrings.h"
echo '#pragma once' > "$tree/modules/langstrings/TextTable.h"
printf '#include "platform/P.h"\n#include "modules/langstrings/LangStrings.h"\n#include <vector>\n' \
  > "$tree/engine/core/view/Units.cpp"
printf 'add_library(OvnView STATIC Units.cpp)\ntarget_link_libraries(OvnView PUBLIC platform)\n' \
  > "$tree/engine/core/view/CMakeLists.txt"
printf 'add_library(platform STATIC)\n' > "$tree/platform/CMakeLists.txt"
printf 'add_library(LabelModel STATIC)\n' > "$tree/engine/label/CMakeLists.txt"
# the rooms of the label floor, each including only lower ones; tests may include higher ones
echo '#pragma once' > "$tree/engine/label/model/Field.h"
printf '#pragma once\n#include "engine/label/model/Field.h"\n' > "$tree/engine/fields/FldText.h"
printf '#pragma once\n#include "engine/label/model/Field.h"\n' > "$tree/engine/barcodefields/FldBarcode.h"
printf '#pragma once\n#include "engine/fields/FldText.h"\n#include "engine/barcodefields/FldBarcode.h"\n' \
  > "$tree/engine/printing/job/PrintLabel.h"
printf '#include "engine/printing/job/PrintLabel.h"\n' > "$tree/engine/fields/tests/TextPrintTest.cpp"
printf '#include "engine/label/model/Field.h"\n' > "$tree/engine/label/model/Label.cpp"
printf '#include "engine/fields/FldText.h"\n' > "$tree/engine/fields/FldTextEdit.cpp"
# the label model's sub-folders: the dates below the model, its files above it; a model test
# may include the files
mkdir -p "$tree"/engine/label/{dates,files,model/tests}
echo '#pragma once' > "$tree/engine/label/dates/Dates.h"
printf '#pragma once\n#include "engine/label/dates/Dates.h"\n' > "$tree/engine/label/model/LabelData.h"
printf '#pragma once\n#include "engine/label/model/LabelData.h"\n' > "$tree/engine/label/files/FileStore.h"
printf '#include "engine/label/files/FileStore.h"\n' > "$tree/engine/label/model/tests/OpenTest.cpp"
printf 'int Day();\n' > "$tree/engine/label/dates/Days.cpp"
mkdir -p "$tree/PrinterDrivers/DrvZpl"
printf 'orvane_driver(DrvZpl SOURCES Zpl.cpp LIBS OvnView)\n' > "$tree/PrinterDrivers/DrvZpl/CMakeLists.txt"
# the driver frame on the platform alone; its tests may use the engine core
mkdir -p "$tree/PrinterDrivers/framework/tests"
echo '#pragma once' > "$tree/engine/core/view/Units.h"
printf '#include "platform/P.h"\n' > "$tree/PrinterDrivers/framework/Frame.cpp"
printf 'add_library(DrvFrame STATIC Frame.cpp)\ntarget_link_libraries(DrvFrame PUBLIC platform)\n' \
  > "$tree/PrinterDrivers/framework/CMakeLists.txt"
printf '#include "engine/core/view/Units.h"\n' > "$tree/PrinterDrivers/framework/tests/FrameTest.cpp"
mkdir -p "$tree/asciisrv/core/tests"
printf 'add_library(AsciiSrvCore STATIC)\ntarget_link_libraries(AsciiSrvCore PUBLIC OvnView)\n' \
  > "$tree/asciisrv/core/CMakeLists.txt"
printf 'orvane_test(AsciiSrvTests SOURCES T.cpp LIBS AsciiSrvCore Qt6::Widgets)\n' \
  > "$tree/asciisrv/core/tests/CMakeLists.txt"

# the printer door: the host's room names the host and its sub-codes, a test plays the driver
mkdir -p "$tree"/engine/printing/driver "$tree"/designer
printf '#pragma once\nclass CPrinter;\nenum { X = subcode::Palette };\n' > "$tree/engine/printing/driver/Printer.h"
printf '#include "engine/printing/driver/Printer.h"\nint a = subcode::Palette;\n' \
  > "$tree/engine/fields/tests/TextDriverTest.cpp"
printf 'int Ask();\n' > "$tree/designer/Page.cpp"

"$check" "$tree" || { echo "a clean tree failed"; exit 1; }

printf '#include "engine/label/model/Label.h"\n#include "modules/langstrings/TextTable.h"\n' >> "$tree/engine/core/view/Units.cpp"
printf 'target_link_libraries(OvnView\n  PRIVATE LabelModel)\n' >> "$tree/engine/core/view/CMakeLists.txt"
printf 'orvane_test(EngineCoreTests SOURCES T.cpp LIBS OvnView SLOW "A.*" COST 9 DEPENDS DrvZpl)\n' \
  >> "$tree/engine/core/view/CMakeLists.txt"
printf 'orvane_test(EngineCoreTests SOURCES U.cpp LIBS DrvZplCore)\n' >> "$tree/engine/core/view/CMakeLists.txt"
printf '#include "engine/fields/FldText.h"\n' >> "$tree/engine/label/model/Label.cpp"
printf '#include "engine/label/files/FileStore.h"\n' >> "$tree/engine/label/model/Label.cpp"
printf '#include "engine/label/model/Label.h"\n' >> "$tree/engine/label/dates/Days.cpp"
printf '#include "engine/printing/job/PrintLabel.h"\n' >> "$tree/engine/fields/FldTextEdit.cpp"
printf '#include "engine/fields/FldText.h"\n' >> "$tree/engine/barcodefields/FldBarcode.h"
printf 'int b = subcode::Palette;\n' >> "$tree/engine/fields/FldTextEdit.cpp"
printf '#include "engine/printing/driver/Printer.h"\nCPrinter* host;\n' >> "$tree/designer/Page.cpp"
printf '#include "engine/core/view/Units.h"\n' >> "$tree/PrinterDrivers/framework/Frame.cpp"
printf 'target_link_libraries(DrvFrame PRIVATE OvnView)\n' >> "$tree/PrinterDrivers/framework/CMakeLists.txt"
printf 'target_link_libraries(AsciiSrvCore PRIVATE Qt6::Widgets)\n' >> "$tree/asciisrv/core/CMakeLists.txt"
if out=$("$check" "$tree" 2>&1); then
  echo "upward dependencies passed"
  exit 1
fi
echo "$out"
for want in 'engine/core/view/Units.cpp:4: includes "engine/label/model/Label.h"' \
            'engine/core/view/Units.cpp:5: includes "modules/langstrings/TextTable.h", an inner header' \
            'engine/core/view/CMakeLists.txt:4: links LabelModel' \
            'engine/core/view/CMakeLists.txt:5: links DrvZpl' \
            'engine/core/view/CMakeLists.txt:6: links DrvZplCore' \
            'engine/label/model/Label.cpp:2: includes "engine/fields/FldText.h" of the field kinds' \
            'engine/label/model/Label.cpp:3: includes "engine/label/files/FileStore.h" of engine/label/files from engine/label/model' \
            'engine/label/dates/Days.cpp:2: includes "engine/label/model/Label.h" of engine/label/model from engine/label/dates' \
            'engine/fields/FldTextEdit.cpp:2: includes "engine/printing/job/PrintLabel.h" of the print job' \
            'engine/barcodefields/FldBarcode.h:3: includes "engine/fields/FldText.h" of engine/fields from its sibling' \
            'engine/fields/FldTextEdit.cpp:3: names a sub-code' \
            "designer/Page.cpp:2: includes the driver host's header" \
            'designer/Page.cpp:3: names the driver host' \
            'PrinterDrivers/framework/Frame.cpp:2: includes "engine/core/view/Units.h" of engine/core from PrinterDrivers/framework' \
            'PrinterDrivers/framework/CMakeLists.txt:3: links OvnView of engine/core from PrinterDrivers/framework' \
            'asciisrv/core/CMakeLists.txt:3: links Qt6::Widgets'; do
  grep -qF "$want" <<<"$out" || { echo "missing: $want"; exit 1; }
done
