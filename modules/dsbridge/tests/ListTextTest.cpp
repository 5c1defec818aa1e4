// The module's list texts and small readers, case by case.
#include <gtest/gtest.h>

#include "modules/dsbridge/core/CustomColumnSettings.h"
#include "modules/dsbridge/core/ListText.h"
#include "testsupport/TextConvert.h"

namespace dsbridge {
namespace {

using testsupport::text::U8;

TEST(ListText, MoveListItemPutsTheEntryAtItsNewPosition) {
  struct Case {
    const char16_t* list;
    int from, to;
    const char* moved;
  } cases[] = {
      {u"A,B,C,D", 1, 3, "A,C,D,B"}, {u"A,B,C,D", 0, 2, "B,C,A,D"}, {u"A,B,C,D", 3, 0, "D,A,B,C"},
      {u"A,B,C", 2, 0, "C,A,B"},     {u"A,,C", 2, 1, "A,C,"},       {u"A, B ,C", 1, 0, " B ,A,C"},
      {u"A,B", 5, 0, "A,B"},         {u"A,B", 0, 9, "B,A"},
  };
  for (const Case& c : cases) EXPECT_EQ(U8(MoveListItem(c.list, c.from, c.to, u",")), c.moved) << U8(c.list);
}

TEST(ListText, FitListItemCountCutsOrPads) {
  EXPECT_EQ(U8(FitListItemCount(u"2,0,1,4,5", 4, u",")), "2,0,1,4");
  EXPECT_EQ(U8(FitListItemCount(u"2", 3, u",")), "2,,");
  EXPECT_EQ(U8(FitListItemCount(u"2,0", 2, u",")), "2,0");
  EXPECT_EQ(CountOccurrences(u"aaa", u"aa"), 2);
  EXPECT_EQ(CountOccurrences(u"[A].[B],[A].[C]", u","), 1);
}

TEST(ListText, SplitAndCountLeaveSeparatorsInBracketsAlone) {
  std::u16string out;
  const std::u16string text = u"[a,b].[c],  d";
  const std::size_t at = SplitListItem(out, text, u',');
  EXPECT_EQ(U8(out), "[a,b].[c]");
  EXPECT_EQ(text[at], u'd');
  EXPECT_EQ(SplitListItem(out, u"[x]", u','), 3u);
  EXPECT_EQ(U8(out), "[x]");
  EXPECT_EQ(CountListSeparators(u"[a,b].[c],d,[e,f]", u','), 2);
}

TEST(ListText, ReadListItemTakesQuotedAndPlainItems) {
  std::u16string out;
  const std::u16string text = u"  \"a,\\\"b\" , c d ,e";
  std::size_t at = ReadListItem(out, text, u',');
  EXPECT_EQ(U8(out), "a,\"b");
  at += ReadListItem(out, std::u16string_view(text).substr(at), u',');
  EXPECT_EQ(U8(out), "c d");
  ReadListItem(out, std::u16string_view(text).substr(at), u',');
  EXPECT_EQ(U8(out), "e");
}

TEST(ListText, DigitsHexAndComparisons) {
  EXPECT_EQ(FindCharIndex(u"abc", u'c'), 2);
  EXPECT_EQ(FindCharIndex(u"abc", u'x'), -1);
  EXPECT_EQ(DigitValueW(u'7'), 7);
  EXPECT_EQ(DigitValueW(u'a'), -1);
  EXPECT_EQ(HexDigitValue(u'f'), 15);
  EXPECT_EQ(HexDigitValue(u'B'), 11);
  EXPECT_EQ(HexDigitValue(u'g'), -1);
  std::uint8_t b = 0;
  EXPECT_EQ(ParseHexByte(u'4', u'1', b), 1);
  EXPECT_EQ(b, 0x41);
  EXPECT_EQ(ParseHexByte(u'4', u'x', b), 0);
  EXPECT_EQ(CompareCountW(u"abcd", u"abxx", 2), 0);
  EXPECT_EQ(CompareCountW(u"abc", u"abd", 3), u'c' - u'd');
  EXPECT_EQ(CompareCountW(u"ab", u"abc", 3), -static_cast<int>(u'c'));
  EXPECT_EQ(CompareCountW(u"ab", u"ab", 5), 0);
  int digits = 0;
  EXPECT_EQ(ParseUnsignedW(u"  123 4", digits), 123u);
  EXPECT_EQ(digits, 3);
  EXPECT_EQ(ParseUnsignedW(u"  ", digits), 0u);
  EXPECT_EQ(digits, 0);
}

TEST(CustomColumnSettings, GroupsAreReadOrTheWholeTextIsRefused) {
  struct Case {
    const char16_t* text;
    int result;
    std::size_t count;
  } cases[] = {
      {u"[NoLabels:1:Number]", 1, 1},  {u"[NoLabels:2:Number]", 0, 9}, {u"[NoLabels:1:]", 0, 9},
      {u"[:1:Number]", 0, 9},          {u"NoLabels:1:Number", 0, 9},   {u"", 1, 0},
      {u" [a:0:b] [c : 1 : d] ", 1, 2}, {u"[a:1]", 0, 9},              {u"[a:1:b", 0, 9},
  };
  for (const Case& c : cases) {
    std::vector<CUSTOM_COLUMN_SETTING> table(9);
    EXPECT_EQ(ParseCustomColumnSettings(c.text, table), c.result) << U8(c.text);
    EXPECT_EQ(table.size(), c.count) << U8(c.text);
  }
  std::vector<CUSTOM_COLUMN_SETTING> table;
  ASSERT_EQ(ParseCustomColumnSettings(u"[NoLabels:1:Number]", table), 1);
  EXPECT_EQ(U8(table[0].name), "NoLabels");
  EXPECT_EQ(table[0].flag, 1);
  EXPECT_EQ(U8(table[0].column), "Number");
  ParseCustomColumnSettings(u"[c : 1 : d]", table);
  EXPECT_EQ(U8(table[0].name), "c");
  EXPECT_EQ(U8(table[0].column), "d");
}

TEST(CustomColumnSettings, MoreThanTenGroupsOrLongPartsAreRefusedWithTheTableKept) {
  std::u16string ten, eleven;
  for (int i = 0; i < 10; ++i) ten += u"[n" + std::u16string(1, static_cast<char16_t>(u'0' + i)) + u":1:c]";
  eleven = ten + u"[x:1:y]";
  std::vector<CUSTOM_COLUMN_SETTING> table;
  ASSERT_EQ(ParseCustomColumnSettings(ten, table), 1);
  EXPECT_EQ(table.size(), 10u);
  EXPECT_EQ(ParseCustomColumnSettings(eleven, table), 0);
  EXPECT_EQ(table.size(), 10u);
  EXPECT_EQ(U8(table[0].name), "n0");
  EXPECT_EQ(ParseCustomColumnSettings(u"[" + std::u16string(100, u'n') + u":1:c]", table), 0);
  EXPECT_EQ(ParseCustomColumnSettings(u"[" + std::u16string(99, u'n') + u":1:c]", table), 1);
  EXPECT_EQ(table.size(), 1u);
}

TEST(CustomColumnSettings, TheColumnOfANameIgnoresCase) {
  std::u16string column = u"stale";
  EXPECT_EQ(FindCustomSettingColumn(u",NoLabels", u"[T].[A],[T].[N]", u"nolabels", column), 1);
  EXPECT_EQ(U8(column), "[T].[N]");
  EXPECT_EQ(FindCustomSettingColumn(u",NoLabels", u"[T].[A],[T].[N]", u"Other", column), -1);
  EXPECT_EQ(column, u"");
  EXPECT_EQ(FindCustomSettingColumn(u"", u"[T].[A]", u"NoLabels", column), -1);
  EXPECT_EQ(FindCustomSettingColumn(u"NoLabels", u"[T].[A]", u"", column), -1);
}

}  // namespace
}  // namespace dsbridge
