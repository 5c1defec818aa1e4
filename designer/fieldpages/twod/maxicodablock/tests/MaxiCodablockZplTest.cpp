// The symbols the MaxiCode and Codablock F pages configure, printed as pictures through
// the ZPL driver to a loopback printer; an independent ZPL interpreter draws the stream,
// zxing-cpp reads the MaxiCode from the drawing, and the Codablock F rows are compared
// module by module with libzint's (no decoder here reads Codablock F).
#include <gtest/gtest.h>

#include <zint.h>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "testsupport/driver/DriverLabel.h"
#include "testsupport/driver/LoopbackPrint.h"
#include "testsupport/zpl/ZplPrinterModel.h"
#include "testsupport/zint/ZintReference.h"
#include "testsupport/zpl/ZplRender.h"
// Qt last: its "slots" keyword would stand in the driver host's way.
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "designer/fieldpages/twod/maxicodablock/MaxiCodablockPages.h"
#include "designer/fieldpages/twod/maxicodablock/tests/MaxiCodablockFixture.h"

namespace {

using namespace mctest;

RECT Dots(testsupport::DriverLabel& zpl, const RECT& box) {
  RECT out{};
  zpl.binding.ActualToPrinter(&box, &out);
  return out;
}

int DotsPerMm(testsupport::DriverLabel& zpl) { return Dots(zpl, RECT{0, 0, 1000, 1000}).right / 100; }

// The driver takes its printer's resolution when its first job starts: an empty label
// printed first, then the driver told the label's paper (100 x 60 mm), before the page
// measures its symbol in that resolution.
void SetPaper(testsupport::DriverLabel& zpl) {
  testsupport::PrintLabelToLoopback(zpl.host.printer, [] { return true; });
  const int dotsPerMm = DotsPerMm(zpl);
  zpl.host.printer.IO_GetPrinterName(PrnWord(60 * dotsPerMm) | (PrnWord(100 * dotsPerMm) << 16), subcode::PaperSize,
                                     0);
}

// The label printed with its one field; the drawing of the stream the printer received.
testsupport::ZplRendering PrintAndDraw(testsupport::DriverLabel& zpl, CField& field, std::string* stream) {
  auto dots = [&](const RECT& box) { return Dots(zpl, box); };
  const int dotsPerMm = DotsPerMm(zpl);
  const testsupport::LoopbackPrint printed = testsupport::PrintLabelToLoopback(zpl.host.printer, [&] {
    RECT at = dots(field.Record().box);
    return field.Print(nullptr, &at, 0) == 1;
  });
  if (!printed.ok) return {.ok = false, .image = {}, .error = printed.error};
  *stream = printed.stream;
  testsupport::ZplPrinterModel model;
  model.Parse(printed.stream);
  if (!model.refusals.empty()) return {.ok = false, .image = {}, .error = model.refusals.front()};
  if (model.printed.size() != 1) return {.ok = false, .image = {}, .error = "not one label printed"};
  return testsupport::RenderZpl(model.printed[0].renderable, 100, 60, dotsPerMm);
}

TEST(MaxiCodablockZpl, MaxiCodeSetOnThePagePrintsAsAPictureThatReadsBack) {
  Fixture f;
  testsupport::DriverLabel zpl(u"DrvZpl");
  ASSERT_TRUE(zpl.loaded);
  SetPaper(zpl);
  auto* maxi = new CFldMaxiCode(zpl.label.get());
  maxi->AddGeneralIntoEditField(0, nullptr);
  maxi->SetFieldName(u"Parcel");
  maxi->Record().box = RECT{150, 100, 450, 400};
  maxi->SetContent(u"X");
  zpl.label->AddFieldEx(maxi, 0, 0);
  f.Edit(*maxi, designer::MaxiCodePages(*f.d.host, f.dialogs), [&](CPrpFldGeneralSheet& s) {
    // the ZPL printer draws MaxiCode itself; the page prints it as a picture
    auto* inPrinter = C<QCheckBox>(s, 8243);
    if (inPrinter->isChecked()) inPrinter->click();
    Type(C<QLineEdit>(s, 8245), "840");
    Type(C<QLineEdit>(s, 8267), "123456789");
    Type(C<QLineEdit>(s, 8247), "001");
    Type(C<QLineEdit>(s, 8249), "ORVANE ZPL PARCEL");
    ASSERT_TRUE(s.OkButton()->isEnabled());
    s.OkButton()->click();
  });
  ASSERT_EQ(maxi->Maxi().printAsBitmap, 1);
  std::string stream;
  const testsupport::ZplRendering r = PrintAndDraw(zpl, *maxi, &stream);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(stream.find("^BD"), std::string::npos) << "a picture, not the printer's MaxiCode";
  testsupport::ZxingOptions o;
  o.formats = "MaxiCode";
  const testsupport::Decoded zx = testsupport::ReadWithZxing(r.image, o);
  ASSERT_TRUE(zx.ok) << zx.error;
  EXPECT_EQ(zx.text.substr(0, 18), std::string("123456789\x1D" "840\x1D" "001\x1D"));
  EXPECT_NE(zx.text.find("ORVANE ZPL PARCEL"), std::string::npos) << zx.text;
}

TEST(MaxiCodablockZpl, CodablockSetOnThePagePrintsTheRowsOfLibzint) {
  Fixture f;
  f.Metric(true);
  testsupport::DriverLabel zpl(u"DrvZpl");
  ASSERT_TRUE(zpl.loaded);
  SetPaper(zpl);
  auto* block = new CFldCodablock(zpl.label.get());
  block->AddGeneralIntoEditField(1, nullptr);
  block->SetFieldName(u"Block");
  block->Record().box = RECT{150, 100, 250, 200};
  block->SetContent(u"X");
  zpl.label->AddFieldEx(block, 0, 0);
  const char* data = "CODABLOCK F PAGE PRINT";
  f.Edit(*block, designer::CodablockPages(*f.d.host, f.dialogs), [&](CPrpFldGeneralSheet& s) {
    auto* inPrinter = C<QCheckBox>(s, 1604);
    if (inPrinter->isChecked()) inPrinter->click();
    auto edit = [&](int id, const char* text) {
      C<QAbstractSpinBox>(s, id)->findChild<QLineEdit*>()->setText(text);
    };
    edit(4075, "2");
    edit(4076, "6");
    edit(4077, "4.0");
    edit(4081, "0.5");
    C<QPlainTextEdit>(s, 1461)->setPlainText(data);
    ASSERT_TRUE(s.OkButton()->isEnabled());
    s.OkButton()->click();
  });
  ASSERT_EQ(block->Codablock().printAsBitmap, 1);
  ASSERT_EQ(block->Codablock().columns, 6);
  std::string stream;
  const testsupport::ZplRendering r = PrintAndDraw(zpl, *block, &stream);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(stream.find("^BB"), std::string::npos) << "a picture, not the printer's Codablock";

  testsupport::ZintOptions o;
  o.symbology = BARCODE_CODABLOCKF;
  o.option2 = 6 + 5;  // libzint counts the row's start, indicator, check and stop characters
  const testsupport::ZintSymbol z = testsupport::EncodeWithZint(o, data);
  ASSERT_TRUE(z.Ok()) << z.error;
  const int rows = int(z.rows.size());
  ASSERT_GT(rows, 1);
  const int modules = int(z.rows[0].size());
  int left = 0, top = 0, right = 0, bottom = 0;
  ASSERT_TRUE(r.image.DarkBounds(left, top, right, bottom));
  // two dots a module; 4.0 mm rows between 0.5 mm separators, each row read across its middle
  EXPECT_EQ(right - left + 1, 2 * modules);
  const int rowDots = Dots(zpl, RECT{0, 0, 40, 40}).bottom, sepDots = Dots(zpl, RECT{0, 0, 5, 5}).bottom;
  EXPECT_EQ(bottom - top + 1, rows * rowDots + (rows + 1) * sepDots);
  for (int row = 0; row < rows; ++row) {
    const int y = top + sepDots + row * (rowDots + sepDots) + rowDots / 2;
    std::vector<bool> read;
    for (int m = 0; m < modules; ++m) read.push_back(r.image.at(left + 2 * m + 1, y) < 128);
    EXPECT_EQ(read, z.rows[std::size_t(row)]) << "row " << row;
  }
}

}  // namespace
