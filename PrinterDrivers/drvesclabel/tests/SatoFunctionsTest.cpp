// Printer functions of the Sato driver that the designer and the engine ask while a label is
// edited: the sizes a printer font can take, the gap between its characters, the tallest
// bars, and which dates the printer's calendar prints (judged by the SBPL printer).
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "PrinterDrivers/drvesclabel/tests/SatoDriverFixture.h"
#include "PrinterDrivers/framework/OldBarcodeRecord.h"
#include "PrinterDrivers/framework/tests/DialogTestApp.h"
// Qt after the engine's headers, which use its words as names
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QWidget>

namespace {

const std::string kSatoTestEsc(1, '\x1b');

class SatoFunctionsTest : public SatoDriverTest {
 protected:
  // the widget application before anything of the toolkit: the barcode page's controls
  void SetUp() override {
    EnsureDialogTestApp();
    SatoDriverTest::SetUp();
  }
};

TEST_F(SatoFunctionsTest, SizesAPrinterFontCanTake) {
  constexpr std::int32_t kScalable = 0x4000;
  struct Case {
    const char16_t* model;
    int font;
    std::int32_t width, height;
    std::int32_t wantWidth, wantHeight;
  } cases[] = {
      {u"CL408", 106, kScalable | 30, kScalable | 40, kScalable | 30, kScalable | 40},  // a vector font keeps them
      {u"CL408", 110, kScalable | 1200, kScalable | 40, 17383, kScalable | 40},          // the 999 rule
      {u"CL408", 101, kScalable | 30, kScalable | 40, 16462, 16462},                     // fixed fonts fall back
      {u"CL408", 116, kScalable | 30, kScalable | 40, 301, 351},
      {u"CX200", 110, kScalable | 30, kScalable | 40, 16462, 16462},  // a fixed font on the CX200
      {u"CL408", 101, 302, 353, 302, 353},                             // magnifications stay
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font);
    Params(c.model);
    std::int32_t block[5] = {c.width, c.height, c.font, c.width, c.height};
    EXPECT_EQ(Function(subcode::AdjustSize, reinterpret_cast<PrnWord>(block)), 1);
    EXPECT_EQ(block[0], c.wantWidth);
    EXPECT_EQ(block[1], c.wantHeight);
  }
}

TEST_F(SatoFunctionsTest, GapBetweenCharactersInDots) {
  Params(u"CL408");
  struct Case {
    int font, widthCode, spacingCode;
    PrnWord dots;
  } cases[] = {
      {101, 303, 402, 6},  // a fixed font: the gap times the magnification
      {101, 301, 405, 5},
      {106, 303, 405, 5},  // a vector font: the gap itself
      {99, 303, 405, 0},   // no printer font
      {150, 303, 405, 0},  // above the model's fonts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font);
    std::int32_t block[5] = {0, 0, c.font, c.widthCode, c.spacingCode};
    EXPECT_EQ(Function(subcode::CharStep, reinterpret_cast<PrnWord>(block)), c.dots);
  }
}

// Bars taller than 600 dots are limited, and the barcode page's height control shows the
// height in millimetres; lower bars leave it alone.
TEST_F(SatoFunctionsTest, TallBarsAreLimitedOnTheBarcodePage) {
  Params(u"CL408");  // 8 dots a millimetre: 600 dots are 75.0 mm
  QWidget page;
  auto* height = new QLineEdit(QStringLiteral("90.0"), &page);
  height->setObjectName(QStringLiteral("1600"));
  tagOLD_LABEL_BARCODE bar{};
  bar.barHeight = 900;
  Function(subcode::BarcodeRecord, reinterpret_cast<PrnWord>(&bar));
  EXPECT_EQ(Function(subcode::BarcodeDialog, reinterpret_cast<PrnWord>(&page)), 1);
  EXPECT_EQ(height->text(), QStringLiteral("75.0"));

  // a spin box takes the text as its value
  QWidget spinPage;
  auto* spin = new QDoubleSpinBox(&spinPage);
  spin->setObjectName(QStringLiteral("1600"));
  spin->setDecimals(1);
  spin->setRange(0, 999);
  spin->setValue(90);
  Function(subcode::BarcodeRecord, reinterpret_cast<PrnWord>(&bar));
  Function(subcode::BarcodeDialog, reinterpret_cast<PrnWord>(&spinPage));
  EXPECT_DOUBLE_EQ(spin->value(), 75.0);

  height->setText(QStringLiteral("50.0"));
  bar.barHeight = 500;
  Function(subcode::BarcodeRecord, reinterpret_cast<PrnWord>(&bar));
  EXPECT_EQ(Function(subcode::BarcodeDialog, reinterpret_cast<PrnWord>(&page)), 1);
  EXPECT_EQ(height->text(), QStringLiteral("50.0"));
}

// The printer's calendar prints the dates made of its own elements; any other the engine
// fills in. What the driver leaves to the printer, the printer reads.
TEST_F(SatoFunctionsTest, DatesThePrinterCalendarPrints) {
  struct Case {
    const char16_t* model;
    const char16_t* text;
    PrnWord answer;
  } cases[] = {
      {u"CL408 cl", u"<<dMM/DD/YY>>", 2},
      {u"CL408 cl", u"Made <<dYYYY>> at <<dhh:mm>>", 2},
      {u"CL408 cl", u"<<dJJJ WW>>", 2},
      {u"CL408", u"<<dMM/DD/YY>>", -1},  // without the printer's clock
      {u"CL408 cl", u"<<dDD.MM.YY>>", -1},     // no dot between the calendar's elements
      {u"CL408 cl", u"<<dYYMMDD+1>>", -1},     // an offset
      {u"CL408 cl", u"<<dYYYY/MM/DD hh:mm:ss>>", -1},  // more than 16 characters
      {u"CL408 cl", u"<<dMM/DD", -1},          // not closed
      {u"4600 cl", u"<<dMM/DD/YY>>", -1},      // the oldest printers have no calendar command
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::u16string_view(c.text).size());
    Params(c.model);
    EXPECT_EQ(Function(subcode::DateField, reinterpret_cast<PrnWord>(c.text)), c.answer);
  }
  Params(u"CL408 cl");
  const std::string sent = PeerJob([&] { EXPECT_EQ(Text(RECT{100, 100, 400, 200}, u"<<dMM/DD/YY>>", 101), 1); });
  EXPECT_EQ(Refusals(), "");
  const testsupport::SbplJob job = LastPrinted();
  bool calendar = false;
  for (const testsupport::SbplField& f : job.fields)
    if (f.command == "WA") calendar = f.data == "MM/DD/YY";
  EXPECT_TRUE(calendar) << testing::PrintToString(sent);
}

// A variable text on the labels after the first: its old area is cleared before it is written
// again, the area of the format label's text 1 mm longer along the text.
TEST_F(SatoFunctionsTest, AVariableTextClearsItsOldAreaOnTheNextLabel) {
  Params(u"CL408");
  Function(subcode::FirstPass, 1);
  Function(subcode::JobDriverText, reinterpret_cast<PrnWord>(u""));
  ASSERT_EQ(Start(peer.PortName(), 1, 1000), 1);
  const char16_t* values[] = {u"LOT1", u"LOT22"};
  for (int i = 0; i < 2; ++i) {
    Function(subcode::VariableField, reinterpret_cast<PrnWord>(u""));
    EXPECT_EQ(Text(RECT{100, 100, 300, 140}, values[i], 101), 1);
    EXPECT_EQ(Text(RECT{100, 200, 300, 240}, u"Fixed", 101), 1);
    if (i == 0) ASSERT_EQ(label.printer.IO_NextLabel(), 1);
  }
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  ASSERT_TRUE(peer.WaitForConnectionsEnded(1));
  EXPECT_EQ(Refusals(), "");
  const std::string sent = peer.Received();
  const std::string second = sent.substr(sent.find(kSatoTestEsc + "Z") + 2);
  // inside the second label's job: the partial edit, the old area 8 dots (1 mm) longer
  // blanked by lines and cleared, then the new value; the fixed text is not sent again
  EXPECT_EQ(second.substr(0, 4), kSatoTestEsc + "A" + kSatoTestEsc + "0") << testing::PrintToString(second);
  EXPECT_NE(second.find(kSatoTestEsc + "FW40H208"), std::string::npos) << testing::PrintToString(second);
  EXPECT_NE(second.find(kSatoTestEsc + "(0208,0040"), std::string::npos) << testing::PrintToString(second);
  EXPECT_NE(second.find("LOT22"), std::string::npos);
  EXPECT_EQ(second.find("Fixed"), std::string::npos);
  testsupport::SbplJob job = LastPrinted();
  EXPECT_TRUE(job.partialEdit);
}

}  // namespace
