#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "PrinterDrivers/framework/DriverRecords.h"
#include "PrinterDrivers/framework/PrnIO.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"

namespace {

std::set<int> Ranges(std::initializer_list<std::pair<int, int>> ranges) {
  std::set<int> out;
  for (auto [a, b] : ranges)
    for (int c = a; c <= b; ++c) out.insert(c);
  return out;
}

TEST(SubCodeTable, HoldsEverySubCodeThatOccursInOrder) {
  std::set<int> expected = Ranges({{0, 14},    {16, 88},   {91, 118},  {120, 129}, {131, 135}, {137, 143},
                                   {145, 149}, {151, 151}, {155, 162}, {170, 174}, {176, 182}, {185, 185}, {187, 200},
                                   {202, 203}, {207, 207}, {209, 215}, {217, 218}, {220, 222}, {224, 236}, {238, 238},
                                   {242, 242}, {247, 248}, {250, 255}, {260, 260}});
  expected.insert(89);  // the quiet-zone question of printer barcodes
  std::set<int> table;
  int previous = -1;
  for (const auto& s : kSubCodes) {
    EXPECT_GT(s.code, previous) << "table out of order at " << s.code;
    previous = s.code;
    table.insert(s.code);
    EXPECT_EQ(FindSubCode(s.code), &s);
  }
  EXPECT_EQ(table, expected);
  for (int c : {15, 90, 119, 130, 136, 144, 150, 152, 175, 201, 219, 223, 237, 249, 256, 261, -1})
    EXPECT_EQ(FindSubCode(c), nullptr) << c;
}

TEST(SubCodeTable, CachesTheTwentySevenAnswers) {
  std::set<int> once, perValue;
  for (const auto& s : kSubCodes) {
    if (s.cache == SubCache::Once) once.insert(s.code);
    if (s.cache == SubCache::PerValue) perValue.insert(s.code);
  }
  // the smallest interspacing is asked per font: one answer for all fonts gave the second
  // font the first font's limit
  EXPECT_EQ(once, (std::set<int>{1,  3,  4,   5,   14,  21,  23,  63,  64,  79,  83,  87,
                                 88, 91, 100, 102, 111, 145, 146, 157, 187, 190, 191, 192, 234}));
  EXPECT_EQ(perValue, (std::set<int>{78, 172}));
  EXPECT_EQ(once.size() + perValue.size(), 27u);
}

TEST(SubCodeTable, ConvertsTextsByClass) {
  struct Row {
    std::vector<int> codes;
    SubArg arg;
    std::vector<int> back;
  };
  const Row rows[] = {
      {{0, 238, 252}, SubArg::OutBuffer, {0, 238, 252}},
      {{2, 108}, SubArg::AnsiWithValues, {2}},
      {{30, 31, 72, 247, 248}, SubArg::Ansi, {}},
      {{37, 43, 82, 85, 178, 236, 250}, SubArg::Utf8OrAnsiByFont, {43}},
      {{76}, SubArg::Utf8OrNull, {}},
      {{128, 143, 149, 180, 189}, SubArg::Utf8, {}},
      {{51}, SubArg::TextRecordByFont, {51}},
      {{101}, SubArg::TextRecordLowBytes, {101}},
  };
  std::set<int> texts;
  for (const auto& row : rows)
    for (int c : row.codes) {
      texts.insert(c);
      EXPECT_EQ(SubCodeArg(c), row.arg) << c;
      bool back = std::find(row.back.begin(), row.back.end(), c) != row.back.end();
      EXPECT_EQ(FindSubCode(c)->convertsBack, back) << c;
    }
  for (const auto& s : kSubCodes)
    if (!texts.count(s.code)) {
      EXPECT_EQ(s.arg, SubArg::Word) << s.code;
      EXPECT_FALSE(s.convertsBack) << s.code;
    }
  EXPECT_EQ(SubCodeArg(999), SubArg::Word);
}

TEST(FunctionCodes, ExistOnlyWhereTheInterfaceHasThem) {
  for (int c = -1; c <= 45; ++c) {
    bool exists = c == 0 || c == 1 || (c >= 10 && c <= 18) || (c >= 30 && c <= 40);
    EXPECT_EQ(FindPrnIOCode(c) != nullptr, exists) << c;
  }
  EXPECT_EQ(FindPrnIOCode(PRNIO_pText)->args, 10);
  EXPECT_EQ(FindPrnIOCode(PRNIO_GetPrinterName)->ordinal, 40u);
}

TEST(FunctionCodes, OrdinalEntriesMatchTheirCodes) {
  std::set<unsigned> bound(std::begin(kBoundOrdinals), std::end(kBoundOrdinals));
  EXPECT_EQ(bound.size(), 20u);
  for (const auto& o : kPrnOrdinals) {
    if (o.code < 0) {
      EXPECT_FALSE(bound.count(o.ordinal)) << o.ordinal;
      continue;
    }
    EXPECT_TRUE(bound.count(o.ordinal)) << o.ordinal;
    EXPECT_EQ(FindPrnIOCode(o.code)->ordinal, o.ordinal) << o.name;
  }
  // every code but 0 and 1 has its ordinal entry
  for (const auto& c : kPrnIOCodes) EXPECT_EQ(c.ordinal == 0, c.code <= 1) << c.name;
}

PrnWord Sum3(PrnWord a, PrnWord b, PrnWord c) { return a * 100 + b * 10 + c; }
PrnWord Last10(PrnWord, PrnWord, PrnWord, PrnWord, PrnWord, PrnWord, PrnWord, PrnWord, PrnWord, PrnWord j) { return j; }

TEST(FunctionCodes, OrdinalCallsPassTheWordsInBlockOrder) {
  PrnWord w[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, PrnWord(0x7FFF123456789ABC)};
  EXPECT_EQ(CallPrnEntry(reinterpret_cast<void*>(&Sum3), 3, w), 123);
  EXPECT_EQ(CallPrnEntry(reinterpret_cast<void*>(&Last10), 10, w), PrnWord(0x7FFF123456789ABC));
  EXPECT_EQ(CallPrnEntry(nullptr, 3, w), 0);
}

TEST(Records, ZonesPackStartLowEndHigh) {
  std::uint32_t z = PackRibbonZone(10, 41);
  EXPECT_EQ(z, (41u << 16) | 10u);
  EXPECT_EQ(RibbonZoneStart(z), 10);
  EXPECT_EQ(RibbonZoneEnd(z), 41);
  EXPECT_EQ(prncap::kItf, 0x2000u);
}

}  // namespace
