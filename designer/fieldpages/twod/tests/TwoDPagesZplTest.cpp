// A Data Matrix, a QR Code and a PDF417 field set up through their pages on a label bound
// to the ZPL driver, printed as pictures to a loopback printer; an independent ZPL
// interpreter draws the stream, and zxing-cpp (and libdmtx for the Data Matrix) read each
// symbol back where its box lies.
#include <gtest/gtest.h>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "testsupport/driver/DriverLabel.h"
#include "testsupport/driver/LoopbackPrint.h"
#include "testsupport/zpl/ZplPrinterModel.h"
#include "testsupport/zpl/ZplRender.h"
// Qt last: its "slots" keyword would stand in the driver host's way.
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "designer/fieldpages/twod/TwoDPage.h"
#include "designer/fieldpages/twod/TwoDPages.h"
#include "designer/fieldpages/twod/tests/TwoDFixture.h"
#include "engine/barcodefields/FldDatamatrix.h"
#include "engine/barcodefields/FldPDF417.h"
#include "engine/barcodefields/FldQRCode.h"

namespace {

TEST(TwoDZpl, SymbolsSetOnTheirPagesPrintAsPicturesThatReadBack) {
  twodtest::Fixture f;
  RegisterDatamatrixField();
  RegisterQRCodeField();
  RegisterPdf417Field();
  testsupport::DriverLabel zpl(u"DrvZpl");
  ASSERT_TRUE(zpl.loaded);
  CLabel& label = *zpl.label;
  auto place = [&](CField* field, RECT box) {
    field->Record().box = box;
    label.AddFieldEx(field, 0, 0);
    return field;
  };
  auto* dm = static_cast<CFldDatamatrix*>(place(new CFldDatamatrix(&label), RECT{50, 50, 150, 150}));
  auto* qr = static_cast<CFldQRCode*>(place(new CFldQRCode(&label), RECT{400, 50, 500, 150}));
  auto* pdf = static_cast<CFldPDF417*>(place(new CFldPDF417(&label), RECT{50, 300, 300, 400}));
  for (CFldDatamatrix* field : {dm, static_cast<CFldDatamatrix*>(qr), static_cast<CFldDatamatrix*>(pdf)}) {
    if (auto* q = dynamic_cast<CFldQRCode*>(field)) q->AddGeneralIntoEditField(0, nullptr);
    else if (auto* p = dynamic_cast<CFldPDF417*>(field)) p->AddGeneralIntoEditField(0, nullptr);
    else field->AddGeneralIntoEditField(0, nullptr);
  }

  auto dots = [&](const RECT& box) {
    RECT out{};
    zpl.binding.ActualToPrinter(&box, &out);
    return out;
  };
  const int dotsPerMm = dots(RECT{0, 0, 1000, 1000}).right / 100;
  ASSERT_GT(dotsPerMm, 0);
  zpl.host.printer.IO_GetPrinterName(PrnWord(60 * dotsPerMm) | (PrnWord(100 * dotsPerMm) << 16), subcode::PaperSize, 0);

  struct Edit {
    CField* field;
    designer::TypePageBuilder pages;
    const char* content;
    std::string read;  // what the symbol carries
  } edits[] = {
      {dm, designer::DatamatrixPages(*f.d.host), "ORV-DM-0042\nLOT 7", "ORV-DM-0042\r\nLOT 7"},
      {qr, designer::QrCodePages(*f.d.host, {}), "https://example.org/orv/42", "https://example.org/orv/42"},
      {pdf, designer::Pdf417Pages(*f.d.host, {}), "PDF417 PRINTED AS A PICTURE", "PDF417 PRINTED AS A PICTURE"},
  };
  for (Edit& e : edits) {
    SCOPED_TRACE(e.content);
    f.Edit(*e.field, e.pages, [&](designer::CPrpFldGeneralSheet& s) {
      auto& page = *static_cast<designer::TwoDPage*>(s.Page(0));
      // the printer draws these symbols itself; the picture is asked for here
      if (page.UseBarcodeInPrinter()->isChecked()) page.UseBarcodeInPrinter()->click();
      page.ContentEdit()->setPlainText(e.content);
      s.OkButton()->click();
      EXPECT_FALSE(s.isVisible());
    });
    EXPECT_TRUE(e.field->IsPrintAsBitmap());
  }

  const testsupport::LoopbackPrint printed = testsupport::PrintLabelToLoopback(zpl.host.printer, [&] {
    for (const Edit& e : edits) {
      // the loopback printer prints at another resolution than the label was laid out
      // for: each box is fitted to the symbol at the printer's dots, as the field does
      static_cast<CFldDatamatrix*>(e.field)->UpdateFieldSizeAfterRefresh(
          static_cast<CFldDatamatrix*>(e.field)->Content());
      RECT at = dots(e.field->Record().box);
      if (e.field->Print(nullptr, &at, 0) != 1) return false;
    }
    return true;
  });
  ASSERT_TRUE(printed.ok) << printed.error;
  testsupport::ZplPrinterModel model;
  model.Parse(printed.stream);
  ASSERT_TRUE(model.refusals.empty()) << model.refusals.front();
  ASSERT_EQ(model.printed.size(), 1u);
  // pictures, never the printer's own symbol commands
  for (const char* command : {"^BX", "^BQ", "^B7"})
    EXPECT_EQ(model.printed[0].received.find(command), std::string::npos) << command;
  const testsupport::ZplRendering r = testsupport::RenderZpl(model.printed[0].renderable, 100, 60, dotsPerMm);
  ASSERT_TRUE(r.ok) << r.error;

  const char* formats[] = {"DataMatrix", "QRCode", "PDF417"};
  for (std::size_t i = 0; i < std::size(edits); ++i) {
    SCOPED_TRACE(formats[i]);
    const testsupport::GreyImage symbol = twodtest::Around(r.image, dots(edits[i].field->Record().box), 40);
    testsupport::ZxingOptions o;
    o.formats = formats[i];
    const testsupport::Decoded zx = testsupport::ReadWithZxing(symbol, o);
    ASSERT_TRUE(zx.ok) << zx.error;
    EXPECT_EQ(zx.text, edits[i].read);
  }
  const testsupport::Decoded dmtx = testsupport::ReadWithDmtx(twodtest::Around(r.image, dots(dm->Record().box), 40));
  ASSERT_TRUE(dmtx.ok) << dmtx.error;
  EXPECT_EQ(dmtx.text, edits[0].read);
}

}  // namespace
