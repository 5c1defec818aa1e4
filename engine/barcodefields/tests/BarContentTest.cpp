// The content of a linear barcode field: command characters, database and variable values,
// the mask merge and the check places, as one table.
#include <gtest/gtest.h>

#include "engine/label/barcode/BarCheck.h"
#include "engine/barcodefields/BarContent.h"
#include "engine/label/barcode/BarTypes.h"
#include "platform/text/Codepage.h"

using namespace bartypes;

namespace {

enum class Step { kRemoveFnc, kSourceValue, kMerge, kCheckDigits };

struct ContentCase {
  int line;
  Step step;
  int barType;
  int options;
  std::u16string data;
  std::u16string mask;  // kMerge: the mask; kSourceValue: non-empty means the field has a mask
  std::u16string expected;
};

}  // namespace

TEST(BarContent, Table) {
  const ContentCase cases[] = {
      {__LINE__, Step::kRemoveFnc, kCode128, 0, u"AB\u00BC\u00AACD\u00AAE", u"", u"AB\u00AACDE"},
      {__LINE__, Step::kSourceValue, kCode128, 0, u"AB\u001DCD", u"", u"AB\u00AACD"},
      {__LINE__, Step::kSourceValue, kEan128, 0, u"\u001D01\r\n", u"", u"\u00AA01"},
      {__LINE__, Step::kSourceValue, kCode39, 0, u"AB\u001DCD", u"", u"AB\u001DCD"},
      {__LINE__, Step::kSourceValue, kInterleaved25, barcheck::kOptI25InsertZero, u"123", u"", u"0123"},
      {__LINE__, Step::kSourceValue, kInterleaved25, 0, u"123", u"", u"123"},
      {__LINE__, Step::kSourceValue, kInterleaved25, barcheck::kOptI25InsertZero, u"1234", u"", u"1234"},
      {__LINE__, Step::kMerge, kCode39, 0, u"PRE12", u"PRE^^^", u"PRE120"},
      {__LINE__, Step::kMerge, kCode39, 0, u"12", u"^^^", u"12"},
      {__LINE__, Step::kMerge, kCode39, 0, u"XY", u"\\\\\\-^^", u"XYA-00"},
      {__LINE__, Step::kMerge, kCode39, 0, u"1234", u"AB^^-^^", u"AB34-00"},
      {__LINE__, Step::kCheckDigits, kDataBar, 0, u"0100614141999990", u"", u"0100614141999996"},
      {__LINE__, Step::kCheckDigits, kDataBar, 0, u"010061414199999", u"", u"010061414199999"},
  };
  barcheck::Context context;
  barcontent::FormatChars chars;
  for (const ContentCase& c : cases) {
    SCOPED_TRACE(c.line);
    std::u16string got = c.data;
    switch (c.step) {
      case Step::kRemoveFnc:
        got = barcheck::RemoveCode128FncCodes(c.data);
        break;
      case Step::kSourceValue:
        got = barcontent::PrepareSourceValue(c.data, {.barType = c.barType, .options = c.options}, context);
        break;
      case Step::kMerge:
        EXPECT_TRUE(barcontent::MergeSpecialFieldsWithData(got, c.mask, chars, context));
        break;
      case Step::kCheckDigits:
        barcheck::CalcCheckDigitsEx(c.barType, c.options, got, 301, nullptr, context);
        break;
    }
    EXPECT_EQ(plat::Utf16ToUtf8(got), plat::Utf16ToUtf8(c.expected));
  }
}

TEST(BarContent, CheckPlaceIsAppendedOnlyWhereNothingElseHoldsIt) {
  barcheck::Context context;
  auto prepare = [&](int barType, int options, bool mask) {
    return barcontent::PrepareSourceValue(
        u"1234", {.barType = barType, .options = options, .includeCheckDigit = 1, .fieldHasMask = mask}, context);
  };
  EXPECT_EQ(prepare(kCode39, 0, false), u"12340");
  EXPECT_EQ(prepare(kMsi, barcheck::kOptMsiTwoChecks, false), u"123400");
  EXPECT_EQ(prepare(kCode39, 0, true), u"1234") << "the field's mask holds the place";
  EXPECT_EQ(prepare(kEan13, 0, false), u"1234") << "the default mask holds it";
  EXPECT_EQ(prepare(kEan128, 0, false), u"1234");
  EXPECT_EQ(prepare(kCode39, barcheck::kOptNoCheckPosition, false), u"1234");
}

TEST(BarContent, MergeExpandsDatesAndRefusesWhatDoesNotFit) {
  barcheck::Context context;
  context.expandDates = [](std::u16string_view s) {
    return s == u"<<dYY>>" ? std::u16string(u"26") : std::u16string(s);
  };
  barcontent::FormatChars chars;
  std::u16string content = u"<<dYY>>12";
  EXPECT_TRUE(barcontent::MergeSpecialFieldsWithData(content, u"<<dYY>>-^^", chars, context));
  EXPECT_EQ(content, u"26-20");
  std::u16string big = u"1";
  std::u16string mask = u"X" + std::u16string(300, u'^');
  EXPECT_FALSE(barcontent::MergeSpecialFieldsWithData(big, mask, chars, context));
  EXPECT_EQ(big, u"1") << "unchanged";
}
