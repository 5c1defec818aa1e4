// The symbols the MaxiCode and Codablock F pages configure, printed as pictures through
// the ZPL driver to a loopback printer; an independent ZPL interpreter draws the stream and
// zxing-cpp reads the MaxiCode from the drawing.
#include <gtest/gtest.h>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "testsupport/driver/DriverLabel.h"
#include "testsupport/driver/LoopbackPrint.h"
#include "testsupport/zpl/ZplPrinterModel.h"
#include "testsupport/zpl/ZplRender.h"
// Qt last: its "slots" keyword would stand in the driver host's way.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "designer/fieldpages/twod/maxicodablock/MaxiCodablockPages.h"
#include "designer/fieldpages/twod/maxicodablock/tests/MaxiCodablockFixture.h"

namespace {

using namespace mctest;

// The label printed with its one field; the drawing of the stream the printer received.
testsupport::ZplRendering PrintAndDraw(testsupport::DriverLabel& zpl, CField& field, std::string* stream) {
  auto dots = [&](const RECT& box) {
    RECT out{};
    zpl.binding.ActualToPrinter(&box, &out);
    return out;
  };
  const int dotsPerMm = dots(RECT{0, 0, 1000, 1000}).right / 100;
  zpl.host.printer.IO_GetPrinterName(PrnWord(100 * dotsPerMm) | (PrnWord(60 * dotsPerMm) << 16), subcode::PaperSize,
                                     0);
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

}  // namespace
