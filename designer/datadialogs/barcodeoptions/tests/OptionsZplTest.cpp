// An MSI field with two check digits and a GS1 DataBar Expanded Stacked of 6 segments a row,
// each set up through its option dialog, printed through DrvZpl to a loopback printer and
// drawn by an outside ZPL interpreter: zxing-cpp reads the DataBar symbol, and the MSI bars
// are libzint's (no decoder here reads MSI).
#include <gtest/gtest.h>

#include <zint.h>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/barcodefields/FldBarcode.h"
#include "engine/label/barcode/BarTypes.h"
#include "engine/label/barcode/SymbolModules.h"
#include "testsupport/barcode/Decoders.h"
#include "testsupport/driver/DriverLabel.h"
#include "testsupport/driver/LoopbackPrint.h"
#include "testsupport/zint/ZintReference.h"
#include "testsupport/zpl/ZplPrinterModel.h"
#include "testsupport/zpl/ZplRender.h"
// Qt last: its "slots" keyword would stand in the driver host's way.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "designer/datadialogs/barcodeoptions/OptionDialogs.h"
#include "designer/datadialogs/tests/DialogFixture.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/OvnSheet.h"

namespace {

using namespace bartypes;

struct Encoders {
  Encoders() { symbols::BindEncoderModules(testsupport::BinDir()); }
  ~Encoders() { symbols::BindEncoderModules({}); }
};

CFldBarcode* AddBar(CLabel& label, int type, RECT box) {
  auto* f = new CFldBarcode(&label);
  f->SetBarType(WORD(type));
  f->Bar().moduleWidth = 302;
  f->Bar().ratio = kRatio2to1;
  f->Bar().barHeight = 80;
  f->Bar().printAsBitmap = 1;  // the printer language has neither symbology
  f->Record().box = box;
  return f;
}

void Ok(QDialog& dialog) { ui::Control<QPushButton>(&dialog, ui::kIdOk)->click(); }

TEST(OptionsZpl, MsiAndStackedDataBarSetUpByTheirDialogsPrint) {
  dialogtest::Designer d;
  Encoders encoders;
  RegisterLinearBarcodeFields();
  testsupport::DriverLabel zpl(u"DrvZpl");
  ASSERT_TRUE(zpl.loaded);
  CLabel& label = *zpl.label;

  CFldBarcode* msi = AddBar(label, kMsi, RECT{50, 30, 60, 110});
  {
    designer::CDlgMsiAdvanced dialog(msi->Bar().options, *d.host);
    dialog.show();
    // on the box itself: a box is wider than its text, and a click beside the text misses it
    QCheckBox* two = dialog.findChild<QCheckBox*>("twoCheckDigits");
    QTest::mouseClick(two, Qt::LeftButton, {}, QPoint(6, two->height() / 2));
    Ok(dialog);
    msi->Bar().options = dialog.Options();
    msi->Bar().includeCheckDigit = 1;  // as the barcode page does after two check digits
  }
  // the content holds its check places, filled in as the page does
  ASSERT_EQ(msi->SetFieldContent(u"123456700", u""), 1);
  ASSERT_EQ(msi->AutomaticCalcCheckDigits(), 1);
  label.AddFieldEx(msi, 0, 0);

  const char16_t* gs1 = u"0195012345678903" u"3103000123" u"15251231" u"11250101";
  CFldBarcode* dataBar = AddBar(label, kDataBar, RECT{50, 200, 60, 280});
  dataBar->Bar().barHeight = 60;
  {
    designer::CDlgRSSAdvanced dialog(dataBar->Bar(), false, *d.host);
    dialog.show();
    QTest::mouseClick(ui::Control<QRadioButton>(&dialog, 9756), Qt::LeftButton);
    auto* segments = dialog.findChild<QComboBox*>("segmentsPerRow");
    segments->setCurrentIndex(segments->findText("6"));
    Ok(dialog);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    dialog.Store(dataBar->Bar());
  }
  EXPECT_EQ(dataBar->Bar().options & kDataBarTypeMask, kDataBarExpandedStacked);
  EXPECT_EQ(dataBar->Bar().segmentsPerRow, 2);
  ASSERT_EQ(dataBar->SetFieldContent(gs1, u""), 1);
  label.AddFieldEx(dataBar, 0, 0);
  for (CFldBarcode* f : {msi, dataBar}) ASSERT_EQ(f->ResizeModifiedBarField(1, nullptr), 1);

  testsupport::TestPrinterLabel& host = zpl.host;
  auto dots = [&](const RECT& box) {
    RECT out{};
    zpl.binding.ActualToPrinter(&box, &out);
    return out;
  };
  const int dotsPerMm = dots(RECT{0, 0, 1000, 1000}).right / 100;
  ASSERT_GT(dotsPerMm, 0);
  host.printer.IO_GetPrinterName(PrnWord(60 * dotsPerMm) | (PrnWord(100 * dotsPerMm) << 16), subcode::PaperSize, 0);
  const testsupport::LoopbackPrint printed = testsupport::PrintLabelToLoopback(host.printer, [&] {
    for (CFldBarcode* f : {msi, dataBar}) {
      RECT at = dots(f->Record().box);
      if (f->Print(nullptr, &at, 0) != 1) return false;
    }
    return true;
  });
  ASSERT_TRUE(printed.ok) << printed.error;
  testsupport::ZplPrinterModel model;
  model.Parse(printed.stream);
  ASSERT_TRUE(model.refusals.empty()) << model.refusals.front();
  ASSERT_EQ(model.printed.size(), 1u);
  const testsupport::ZplRendering r = testsupport::RenderZpl(model.printed[0].renderable, 100, 60, dotsPerMm);
  ASSERT_TRUE(r.ok) << r.error;

  // the DataBar symbol alone (the label below the MSI), with a quiet zone, read by zxing-cpp
  const int below = int(dots(msi->Record().box).bottom) + 10;
  ASSERT_LT(below, int(dots(dataBar->Record().box).top));
  testsupport::GreyImage symbol(r.image.width, r.image.height - below);
  for (int y = 0; y < symbol.height; ++y)
    for (int x = 0; x < symbol.width; ++x) symbol.at(x, y) = r.image.at(x, below + y);
  testsupport::ZxingOptions o;
  o.formats = "DataBarExpanded";
  const testsupport::Decoded read = testsupport::ReadWithZxing(symbol.WithMargin(30), o);
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.text, "(01)95012345678903(3103)000123(15)251231(11)250101");

  // MSI: the bars libzint makes for the digits with two modulo-10 check digits, 2 dots a module
  testsupport::ZintOptions z;
  z.symbology = BARCODE_MSI_PLESSEY;
  z.option2 = 2;
  const testsupport::ZintSymbol reference = testsupport::EncodeWithZint(z, "1234567");
  ASSERT_TRUE(reference.Ok()) << reference.error;
  EXPECT_EQ(std::u16string(msi->Bar().content), std::u16string(reference.text.begin(), reference.text.end()));
  const RECT m = dots(msi->Record().box);
  const int y = int(m.top + m.bottom) / 2;
  int left = int(m.left);
  while (left < int(m.right) && r.image.at(left, y) >= 128) ++left;
  ASSERT_LT(left, int(m.right));
  // the start character's bar is two modules wide
  int module = 0;
  while (r.image.at(left + module, y) < 128) ++module;
  module /= 2;
  ASSERT_GE(module, 1);
  const std::vector<bool>& modules = reference.rows[0];
  for (std::size_t i = 0; i < modules.size(); ++i)
    EXPECT_EQ(r.image.at(left + module * int(i) + module / 2, y) < 128, bool(modules[i])) << i;
  for (int x = left + module * int(modules.size()); x < int(m.right) + 40; ++x)
    EXPECT_GE(r.image.at(x, y), 128) << "nothing after the stop character: " << x;
}

}  // namespace
