// A linear barcode field's content from other fields: names, start positions, masks, the
// decimal separator and check digits.
#include <gtest/gtest.h>

#include "engine/label/barcode/BarTypes.h"
#include "engine/barcodefields/tests/TestBarField.h"
#include "engine/label/tests/LabelTestBase.h"
#include "platform/text/Codepage.h"

using namespace bartypes;
using barcodetest::TestBar;

TEST(Fld1DBarSource, ContentFromOtherFields) {
  struct Case {
    int line;
    int barType;
    const char16_t* reference;
    int startPos;
    const char16_t* mask;
    const char16_t* sourceContent;
    const char16_t* expected;
  };
  const Case cases[] = {
      {__LINE__, kEan13, u"Src", 0, u"", u"400638133393", u"4006381333931"},  // check digits on
      {__LINE__, kCode39, u"Src", 3, u"", u"ABCDEF", u"CDEF"},
      {__LINE__, kCode39, u"Src", 1, u"", u"ABCDEF", u"ABCDEF"},
      {__LINE__, kCode39, u"Src:1:0", 0, u"", u"12.50", u"1250"},
      {__LINE__, kCode39, u"Src:1:1", 0, u"", u"12.50", u"12.50"},
      {__LINE__, kCode39, u"Src", 0, u"**-**", u"1234", u"12-34"},
      {__LINE__, kCode39, u"Nowhere", 0, u"", u"1234", u"OLD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    labeltest::LabelFixture fx;
    fx.Text(u"Src")->content = c.sourceContent;
    auto* bar = new TestBar(fx.label.get());
    bar->SetFieldName(u"Bar");
    bar->SetBarType(WORD(c.barType));
    bar->Bar().dataSource = '"';
    bar->SetDatabaseFieldName(c.reference);
    bar->Bar().startPos = std::uint8_t(c.startPos);
    bar->Bar().includeCheckDigit = c.barType == kEan13;
    bar->SetFieldContent(u"OLD", c.mask);
    fx.label->AddFieldEx(bar, 0, 0);
    std::u16string previous;
    bar->RefreshField1Bar(&previous);
    EXPECT_EQ(previous, u"OLD");
    EXPECT_EQ(plat::Utf16ToUtf8(bar->GetFieldContent()), plat::Utf16ToUtf8(c.expected));
  }
}

TEST(Fld1DBarSource, WrongLengthFromAnotherFieldIsAFieldError) {
  labeltest::LabelFixture fx;
  fx.Text(u"Src")->content = u"12345";
  auto* bar = new TestBar(fx.label.get());
  bar->SetBarType(kEan8);
  bar->Bar().dataSource = '"';
  bar->Bar().includeCheckDigit = 1;
  bar->SetDatabaseFieldName(u"Src");
  fx.label->AddFieldEx(bar, 0, 0);
  EXPECT_EQ(bar->RefreshField1Bar(nullptr), 0);
  EXPECT_EQ(bar->LastFault().fault, barcheck::Fault::kWrongLength);
}
