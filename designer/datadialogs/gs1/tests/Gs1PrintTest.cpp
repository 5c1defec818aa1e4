// Composed data printed by the label's real AI EAN-128 field under a fixed clock: zxing-cpp
// reads the symbol the barcode engine draws, and python-stdnum parses and checks what it
// read (check digits and dates included).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "designer/datadialogs/gs1/Gs1Model.h"
#include "designer/datadialogs/gs1/tests/Gs1TestHelpers.h"
#include "engine/barcodefields/FldBarcode.h"
#include "engine/label/barcode/BarTypes.h"
#include "engine/label/dates/Dates.h"
#include "engine/label/tests/LabelTestBase.h"
#include "platform/trace/Clock.h"
#include "testsupport/LocalTime.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TextConvert.h"
#include "testsupport/barcode/DcImage.h"
#include "testsupport/barcode/Decoders.h"

using namespace designer::gs1;
using testsupport::text::N;
using testsupport::text::W;
using namespace gs1test;

namespace gs1printtest {

// stdnum's reading of an element string as a scanner gives it (FNC1 as GS between fields):
// "AI=value" lines in order, or what went wrong.
std::string Stdnum(const std::string& elements) {
  const std::string script =
      "import sys\n"
      "from stdnum import gs1_128\n"
      "out = []\n"
      "for part in sys.argv[1].encode('latin-1').decode('unicode_escape').split('\\x1d'):\n"
      "    for ai, value in gs1_128.info(part).items():\n"
      "        out.append(ai + '=' + (value.strftime('%Y-%m-%d') if hasattr(value, 'strftime') else str(value)))\n"
      "print('|'.join(out))\n";
  std::string escaped;
  for (char c : elements) escaped += c == '\x1d' ? std::string("\\x1d") : std::string(1, c);
  int status = -1;
  std::string out = testsupport::RunCommand("/usr/bin/python3 -c " + testsupport::ShellQuote(script) + " " +
                                                testsupport::ShellQuote(escaped) + " 2>&1",
                                            &status);
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return status == 0 ? out : "stdnum refused: " + out;
}

}  // namespace gs1printtest

using namespace gs1printtest;

TEST(Gs1Print, ComposedDataReadsBackAndValidates) {
  plat::ScopedClock clock(testsupport::LocalTimePoint(2024, 2, 29, 12, 0));
  struct Choice {
    const char* ai;
    std::u16string data;
    int offset;  // -1: no print date
  };
  struct Case {
    std::vector<Choice> choices;
    std::string stdnum;
  } cases[] = {
      {{{"01", u"09501101530000", -1}, {"17", u"240229", 30}, {"10", u"BATCH7", -1}},
       "01=09501101530003|17=2024-03-30|10=BATCH7"},
      {{{"00", u"012345600000000000", -1}, {"3102", u"000123", -1}, {"21", u"S/N-9", -1}},
       "00=012345600000000005|310=1.23|21=S/N-9"},
      {{{"02", u"09501101530000", -1}, {"37", u"12", -1}, {"15", u"240229", 0}, {"400", u"PO-4711", -1}},
       "02=09501101530003|37=12|15=2024-02-29|400=PO-4711"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stdnum);
    testsupport::TempFolder folder;
    CDates dates;
    CEan128 ean(nullptr, nullptr);
    ean.SetSettingsFile(W(folder.Write("Ovn.ini", "").string()));
    ean.SetDates(&dates);
    Composer composer(ean, kChars);
    for (const Choice& ch : c.choices) {
      // "3102": AI 310 with its decimal digit
      const std::string ai = std::string(ch.ai).substr(0, std::string(ch.ai) == "3102" ? 3 : std::string::npos);
      ASSERT_TRUE(composer.ClickAiRow(RowOfAi(W(ai)), true).ok()) << ai;
      composer.Edit().text = W(ch.ai) + ch.data;
      if (ch.offset >= 0) {
        composer.SetUseClock(true);
        composer.Edit().offset = W(std::to_string(ch.offset));
      }
    }
    std::u16string data, format;
    ASSERT_TRUE(composer.Compose(data, format).ok());

    labeltest::LabelFixture fx(1600, 600);
    RegisterLinearBarcodeFields();
    fx.label->SetDates(&dates);
    auto* field = new CFldBarcode(fx.label.get());
    field->SetBarType(WORD(bartypes::kAiEan128));
    field->Bar().moduleWidth = 302;
    field->Bar().ratio = kRatio3to1;
    field->Bar().barHeight = 150;
    field->Bar().printAsBitmap = 1;
    field->Bar().includeCheckDigit = 1;
    ASSERT_EQ(field->SetFieldContent(data.c_str(), format.c_str()), 1);
    field->Record().box = RECT{40, 50, 60, 60};
    fx.label->AddFieldEx(field, 0, 0);
    ASSERT_EQ(field->ResizeModifiedBarField(1, nullptr), 1);
    testsupport::DcImage image(1600, 600);
    EXPECT_EQ(field->Draw(image.dc(), 0), 1);
    ASSERT_EQ(field->DrawBarcodeField(image.dc(), 0, 0), 1);
    testsupport::ZxingOptions o;
    o.formats = "Code128";
    const testsupport::Decoded read = testsupport::ReadWithZxing(image.Grey(), o);
    ASSERT_TRUE(read.ok) << read.error << " " << N(data) << " box " << field->Record().box.right;
    EXPECT_EQ(read.symbologyId, "]C1") << "FNC1 first: a GS1-128 symbol";
    EXPECT_EQ(Stdnum(read.text), c.stdnum) << read.text;
  }
}
