// GS1 DataBar Expanded and Expanded Stacked: encodation methods, symbol characters, check
// character, finder sequence and the rows with their separators (ISO/IEC 24724).
#include <algorithm>
#include <array>
#include <cstdlib>

#include "modules/barcode/1DBarDll/DataBarEnc/DbGeneral.h"
#include "modules/barcode/1DBarDll/DataBarEnc/DbSymbol.h"
#include "modules/barcode/1DBarDll/DataBarEnc/DbTables.h"
#include "platform/text/Digits.h"

namespace databar {
namespace {

constexpr char kDbExpandedFnc1 = char(170);

void DbExpandedPut(std::string& bits, unsigned v, int n) {
  for (int i = n - 1; i >= 0; --i) bits.push_back((v >> i) & 1 ? '1' : '0');
}

unsigned Num(std::string_view s, std::size_t pos, std::size_t n) {
  unsigned v = 0;
  for (std::size_t i = pos; i < pos + n && i < s.size(); ++i) v = v * 10 + unsigned(s[i] - '0');
  return v;
}

// The twelve digits after the indicator of a GTIN, in four groups of ten bits.
void PutGtinGroups(std::string& bits, std::string_view s) {
  for (std::size_t i = 1; i < 5; ++i) DbExpandedPut(bits, Num(s, i * 3, 3), 10);
}

void CharacterWidths(int value, int* w8) {
  int g = 4;
  while (g > 0 && value < kExpGroupSum[g]) --g;
  const int rest = value - kExpGroupSum[g];
  int w[4];
  Widths(rest / kExpTEven[g], kExpModulesOdd[g], 4, kExpWidestOdd[g], false, w);
  for (int j = 0; j < 4; ++j) w8[2 * j] = w[j];
  Widths(rest % kExpTEven[g], kExpModulesEven[g], 4, kExpWidestEven[g], true, w);
  for (int j = 0; j < 4; ++j) w8[2 * j + 1] = w[j];
}

}  // namespace

int ChooseMethod(const std::vector<AiField>& f) {
  if (f.empty() || f[0].ai != "01" || f[0].value.size() != 14 || !plat::AllAsciiDigits(f[0].value)) return 2;
  if (f[0].value[0] != '9' || f.size() < 2) return 1;
  const std::string& ai = f[1].ai;
  const std::string& v = f[1].value;
  if ((ai == "310" || ai == "320") && v.size() == 7 && plat::AllAsciiDigits(v) && v[1] == '0') {
    const bool metric = ai == "310";
    if (f.size() == 3 && f[2].value.size() == 6 && plat::AllAsciiDigits(f[2].value)) {
      static const char* kDates[4] = {"11", "13", "15", "17"};
      for (int d = 0; d < 4; ++d)
        if (f[2].ai == kDates[d]) return 7 + 2 * d + (metric ? 0 : 1);
    }
    if (f.size() == 2) {
      const unsigned weight = Num(v, 1, 6);
      if (metric && v[0] == '3' && weight <= 32767) return 3;
      if (!metric && v[0] == '3' && weight <= 22767) return 4;
      if (!metric && v[0] == '2' && weight <= 9999) return 4;
    }
  }
  if ((ai == "392" || ai == "393") && !v.empty() && v[0] >= '0' && v[0] <= '3') {
    if (ai == "392") return 5;
    if (v.size() >= 4 && plat::AllAsciiDigits(v.substr(0, 4))) return 6;
  }
  return 1;
}

std::string ElementString(const std::vector<AiField>& f) {
  std::string s;
  for (std::size_t i = 0; i < f.size(); ++i) {
    s += f[i].ai + f[i].value;
    if (f[i].variable && i + 1 < f.size()) s += kDbExpandedFnc1;
  }
  return s;
}

bool ExpandedBits(std::string_view s, int method, bool linkage, int segmentsPerRow, std::string& bits) {
  bits.assign(1, linkage ? '1' : '0');
  std::size_t general = 0;  // where the general-purpose field begins
  switch (method) {
    case 1:
      bits += "1XX";
      DbExpandedPut(bits, Num(s, 2, 1), 4);
      PutGtinGroups(bits, s);
      general = 16;
      break;
    case 2:
      bits += "00XX";
      break;
    case 3:
    case 4:
      DbExpandedPut(bits, unsigned(4 + method - 3), 4);
      PutGtinGroups(bits, s);
      DbExpandedPut(bits, Num(s, 20, 6) + (method == 4 && s[19] == '3' ? 10000 : 0), 15);
      general = s.size();
      break;
    case 5:
    case 6:
      bits += method == 5 ? "01100XX" : "01101XX";
      PutGtinGroups(bits, s);
      DbExpandedPut(bits, unsigned(s[19] - '0'), 2);
      if (method == 6) DbExpandedPut(bits, Num(s, 20, 3), 10);
      general = method == 5 ? 20 : 23;
      break;
    default: {
      DbExpandedPut(bits, unsigned(56 + method - 7), 7);
      PutGtinGroups(bits, s);
      DbExpandedPut(bits, unsigned(s[19] - '0') * 100000 + Num(s, 21, 5), 20);
      const unsigned date = s.size() >= 34 ? Num(s, 28, 2) * 384 + (Num(s, 30, 2) - 1) * 32 + Num(s, 32, 2) : 38400;
      DbExpandedPut(bits, date, 16);
      general = s.size();
      break;
    }
  }
  GeneralState st;
  if (general < s.size() && !GeneralField(s.substr(general), bits, st)) return false;

  const std::size_t perRow = std::size_t(segmentsPerRow);
  auto countFor = [&](std::size_t len) {
    std::size_t chars = (len + 11) / 12 + 1;
    if (perRow && chars % perRow == 1) ++chars;
    return std::max<std::size_t>(chars, 4);
  };
  std::size_t chars = countFor(bits.size());
  std::size_t room = 12 * (chars - 1) - bits.size();
  if (st.lastDigit) {
    // A last digit alone: four bits where only four to six remain, else paired with FNC1.
    const unsigned d = unsigned(st.lastDigit - '0');
    if (room >= 4 && room <= 6)
      DbExpandedPut(bits, d + 1, 4);
    else
      DbExpandedPut(bits, 11 * d + 10 + 8, 7);
    chars = countFor(bits.size());
    room = 12 * (chars - 1) - bits.size();
  }
  if (bits.size() > 252) return false;
  std::string pad = st.mode == GeneralMode::Numeric ? "0000" : "";  // latch out of numeric first
  while (pad.size() < room) pad += "00100";
  bits += pad.substr(0, room);
  const char d1 = chars & 1 ? '1' : '0';
  const char d2 = chars > 14 ? '1' : '0';
  const std::size_t at = method == 1 ? 2 : method == 2 ? 3 : (method == 5 || method == 6) ? 6 : 0;
  if (at) {
    bits[at] = d1;
    bits[at + 1] = d2;
  }
  return true;
}

Pattern ExpandedPattern(const std::string& bits, int segmentsPerRow) {
  const int dataChars = int(bits.size() / 12);
  std::vector<std::array<int, 8>> w(static_cast<std::size_t>(dataChars));
  int checksum = 0;
  for (int i = 0; i < dataChars; ++i) {
    const int v = int(std::strtol(bits.substr(std::size_t(i) * 12, 12).c_str(), nullptr, 2));
    CharacterWidths(v, w[std::size_t(i)].data());
    const int row = kExpWeightRows[(dataChars - 2) / 2][i];
    for (int j = 0; j < 8; ++j) checksum += w[std::size_t(i)][std::size_t(j)] * kExpChecksumWeight[row * 8 + j];
  }
  int check[8];
  CharacterWidths(211 * (dataChars + 1 - 4) + checksum % 211, check);

  const int symbolChars = dataChars + 1;
  const int finders = symbolChars / 2 + (symbolChars & 1);
  const int patternWidth = finders * 5 + symbolChars * 8 + 4;
  std::vector<int> el(std::size_t(patternWidth), 0);
  const int seqRow = (symbolChars - 2) / 2 + (symbolChars & 1) - 1;
  for (int i = 0; i < finders; ++i)
    for (int j = 0; j < 5; ++j) el[std::size_t(21 * i + j + 10)] = kExpFinder[kExpFinderSequence[seqRow][i] - 1][j];
  for (int i = 0; i < 8; ++i) el[std::size_t(i + 2)] = check[i];
  for (int i = 1; i < dataChars; i += 2)
    for (int j = 0; j < 8; ++j) el[std::size_t((i - 1) / 2 * 21 + 23 + j)] = w[std::size_t(i)][std::size_t(j)];
  for (int i = 0; i < dataChars; i += 2)
    for (int j = 0; j < 8; ++j) el[std::size_t(i / 2 * 21 + 15 + j)] = w[std::size_t(i)][std::size_t(7 - j)];

  Pattern p;
  if (segmentsPerRow == 0) {
    el[0] = el[1] = el[std::size_t(patternWidth - 2)] = el[std::size_t(patternWidth - 1)] = 1;
    Row r;
    AppendElements(r.modules, el.data(), patternWidth, false);
    p.width = int(r.modules.size());
    p.rows.push_back(std::move(r));
    return p;
  }
  return StackExpanded(el, dataChars, segmentsPerRow / 2);
}

}  // namespace databar
