// GS1 DataBar Omnidirectional, Truncated, Stacked and Stacked Omnidirectional.
#include "modules/barcode/1DBarDll/DataBarEnc/DbSymbol.h"
#include "modules/barcode/1DBarDll/DataBarEnc/DbTables.h"

namespace databar {
namespace {

int OuterGroup(int v) { return v <= 160 ? 0 : v <= 960 ? 1 : v <= 2014 ? 2 : v <= 2714 ? 3 : 4; }
int InnerGroup(int v) { return v <= 335 ? 5 : v <= 1035 ? 6 : v <= 1515 ? 7 : 8; }

// A separator row over the bars of `row`: the inverse of the bars between the guards, and
// over each finder an alternating pattern beginning dark from the left.
Row DbOmniSeparator(const std::vector<std::uint8_t>& row, int width, int finderStart, bool finderValue3) {
  Row s;
  s.separator = true;
  s.modules.assign(std::size_t(width), 0);
  for (int i = 4; i < width - 4; ++i) s.modules[std::size_t(i)] = !row[std::size_t(i)];
  if (finderValue3) {
    // The single dark module over finder value 3 sits over the start of its wide bar.
    for (int i = finderStart; i < finderStart + 13; ++i) s.modules[std::size_t(i)] = i == finderStart + 10;
  } else if (finderStart) {
    bool next = true;
    for (int i = finderStart; i < finderStart + 13; ++i) {
      if (!row[std::size_t(i)]) {
        s.modules[std::size_t(i)] = next;
        next = !next;
      } else {
        s.modules[std::size_t(i)] = 0;
        next = true;
      }
    }
  }
  return s;
}

}  // namespace

void OmniWidths(std::uint64_t value, int* total, int& rightCheck) {
  const int left = int(value / 4537077), right = int(value % 4537077);
  const int chars[4] = {left / 1597, left % 1597, right / 1597, right % 1597};
  int dw[8][4];
  for (int i = 0; i < 4; ++i) {
    const bool outer = i == 0 || i == 2;
    const int g = outer ? OuterGroup(chars[i]) : InnerGroup(chars[i]);
    const int rest = chars[i] - kGroupSum[g];
    const int vOdd = outer ? rest / kGroupT[g] : rest % kGroupT[g];
    const int vEven = outer ? rest % kGroupT[g] : rest / kGroupT[g];
    int w[4];
    Widths(vOdd, kModulesOdd[g], 4, kWidestOdd[g], outer, w);
    for (int j = 0; j < 4; ++j) dw[2 * j][i] = w[j];
    Widths(vEven, kModulesEven[g], 4, kWidestEven[g], !outer, w);
    for (int j = 0; j < 4; ++j) dw[2 * j + 1][i] = w[j];
  }
  int checksum = 0;
  for (int j = 0; j < 8; ++j)
    for (int i = 0; i < 4; ++i) checksum += kChecksumWeight[8 * i + j] * dw[j][i];
  checksum %= 79;
  if (checksum >= 8) ++checksum;
  if (checksum >= 72) ++checksum;
  const int cLeft = checksum / 9, cRight = checksum % 9;
  total[0] = total[1] = total[44] = total[45] = 1;
  for (int i = 0; i < 8; ++i) {
    total[i + 2] = dw[i][0];
    total[i + 15] = dw[7 - i][1];
    total[i + 23] = dw[i][3];
    total[i + 36] = dw[7 - i][2];
  }
  for (int i = 0; i < 5; ++i) {
    total[i + 10] = kFinder[cLeft][i];
    total[i + 31] = kFinder[cRight][4 - i];
  }
  rightCheck = cRight;
}

Pattern OmniPattern(std::uint64_t value, int variant) {
  int total[46];
  int cRight = 0;
  OmniWidths(value, total, cRight);
  Pattern p;
  if (variant <= 1) {
    p.width = 96;
    Row r;
    AppendElements(r.modules, total, 46, false);
    p.rows.push_back(std::move(r));
    return p;
  }
  p.width = 50;
  Row top, bottom;
  AppendElements(top.modules, total, 23, false);
  top.modules.insert(top.modules.end(), {1, 0});
  bottom.modules = {1, 0};
  AppendElements(bottom.modules, total + 23, 23, true);
  if (variant == 2) {
    // One separator: where the rows agree it is the inverse of both, where they differ it
    // alternates, never two dark modules side by side.
    Row sep;
    sep.separator = true;
    sep.modules.assign(50, 0);
    for (int i = 1; i < 46; ++i) {
      if (top.modules[std::size_t(i)] == bottom.modules[std::size_t(i)])
        sep.modules[std::size_t(i)] = !top.modules[std::size_t(i)];
      else
        sep.modules[std::size_t(i)] = !sep.modules[std::size_t(i) - 1];
    }
    sep.modules[1] = sep.modules[2] = sep.modules[3] = 0;
    p.rows = {top, sep, bottom};
    return p;
  }
  Row middle;
  middle.separator = true;
  middle.modules.assign(50, 0);
  for (int i = 5; i < 46; i += 2) middle.modules[std::size_t(i)] = 1;
  p.rows = {top, DbOmniSeparator(top.modules, 50, 18, false), middle,
            DbOmniSeparator(bottom.modules, 50, 19, cRight == 3), bottom};
  return p;
}

}  // namespace databar
