#!/usr/bin/env bash
# The driver-number check on a small tree: named bar types and capability bits pass, and so
# do numbers in comments, font numbers and a static_assert that holds a word to its value;
# a bar type compared or switched on as a number and a capability word in hex each fail
# with their file and line, outside tests only.
set -euo pipefail
check=$(cd "$(dirname "$0")/.." && pwd)/check_driver_numbers.sh
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/PrinterDrivers/{drvx/tests,framework/codes}
echo 'enum Code : int { Ean13 = 103 };' > "$tree/PrinterDrivers/framework/codes/BarCodes.h"
cat > "$tree/PrinterDrivers/drvx/Fields.cpp" <<'CPP'
// type == 103 is EAN-13
constexpr unsigned kCaps = prncap::kCutter | prncap::kInverse;
static_assert(kCaps == 0xA);
int Height(int type, int font) {
  if (type == bartype::Ean13 && font == 103) return 1;
  switch (type) {
    case bartype::Ean13:
      return 2;
  }
  switch (font) {
    case 101:
      return 3;
  }
  return 0;
}
CPP
echo 'bool T(int type) { return type == 108; }' > "$tree/PrinterDrivers/drvx/tests/FieldsTest.cpp"

"$check" "$tree" || { echo "a clean tree failed"; exit 1; }

cat >> "$tree/PrinterDrivers/drvx/Fields.cpp" <<'CPP'
constexpr unsigned kCaps2 = 0x10008;
bool Ean(int barcodeType) { return barcodeType == 103 || 104 == barcodeType; }
int Steps(const Record& r) {
  switch (r.barType) {
    case 108:
      return 7;
  }
  return 0;
}
CPP
if out=$("$check" "$tree" 2>&1); then
  echo "bare numbers passed"
  exit 1
fi
echo "$out"
for want in 'PrinterDrivers/drvx/Fields.cpp:16: a capability word with a bare number' \
            'PrinterDrivers/drvx/Fields.cpp:17: a bar type compared with a bare number' \
            'PrinterDrivers/drvx/Fields.cpp:20: a bar type as a bare case label'; do
  grep -qF "$want" <<<"$out" || { echo "missing: $want"; exit 1; }
done
if grep -q 'tests/\|Fields.cpp:[0-9]:\|Fields.cpp:1[0-5]:' <<<"$out"; then
  echo "a named or exempt line was flagged"
  exit 1
fi
