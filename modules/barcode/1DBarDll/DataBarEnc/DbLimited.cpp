// GS1 DataBar Limited.
#include "modules/barcode/1DBarDll/DataBarEnc/DbSymbol.h"
#include "modules/barcode/1DBarDll/DataBarEnc/DbTables.h"

namespace databar {
namespace {

void Character(int value, int* widths14) {
  int g = 6;
  while (g > 0 && std::uint32_t(value) < kLimitedGroupStart[g]) --g;
  value -= int(kLimitedGroupStart[g]);
  int w[7];
  Widths(value / kLimitedTEven[g], kLimitedModulesOdd[g], 7, kLimitedWidestOdd[g], true, w);
  for (int i = 0; i < 7; ++i) widths14[2 * i] = w[i];
  Widths(value % kLimitedTEven[g], kLimitedModulesEven[g], 7, kLimitedWidestEven[g], false, w);
  for (int i = 0; i < 7; ++i) widths14[2 * i + 1] = w[i];
}

}  // namespace

Pattern LimitedPattern(std::uint64_t value) {
  int left[14], right[14];
  Character(int(value / 2013571), left);
  Character(int(value % 2013571), right);
  int checksum = 0;
  for (int i = 0; i < 14; ++i)
    checksum += kLimitedChecksumWeight[i] * left[i] + kLimitedChecksumWeight[i + 14] * right[i];
  checksum %= 89;
  int total[46];
  total[0] = total[1] = total[44] = total[45] = 1;
  for (int i = 0; i < 14; ++i) {
    total[i + 2] = left[i];
    total[i + 16] = kLimitedFinder[checksum][i];
    total[i + 30] = right[i];
  }
  Pattern p;
  Row r;
  AppendElements(r.modules, total, 46, false);
  p.width = int(r.modules.size());
  p.rows.push_back(std::move(r));
  return p;
}

}  // namespace databar
