// The auto-number information on a printer that numbers its counters itself: the recording
// fake driver, answering the capabilities with printer-side counting.
#include <gtest/gtest.h>

#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/barcodefields/FldAutonumBarcode.h"
#include "engine/label/barcode/BarTypes.h"
#include "engine/label/tests/BoundLabel.h"

#include "designer/datadialogs/barcodeoptions/AutoNumInfo.h"
#include "designer/datadialogs/barcodeoptions/OptionRules.h"

namespace {

using namespace designer::barcodeoptions;

TEST(AutoNumPrinter, PrinterThatCountsItsCounters) {
  labeltest::BoundLabel fx;
  RegisterLinearBarcodeFields();
  fx.Install("COUNTS.d32");
  ASSERT_EQ(fx.host.printer.LoadLabelDriver(u"COUNTS", nullptr), 1);
  std::char_traits<char16_t>::copy(fx.label->Record().printerName, u"COUNTS", 7);
  auto* counter = new CFldAutonumBarcode(fx.label.get());
  counter->SetBarType(WORD(bartypes::kCode39));
  counter->Bar().moduleWidth = 302;
  counter->Bar().barHeight = 150;
  ASSERT_EQ(counter->SetFieldContent(u"S0001", u"S^^^^"), 1);
  fx.label->AddFieldEx(counter, 0, 0);

  labeltest::BoundLabel::sink().Answer(subcode::Capabilities, prncap::kPrinterSerial);
  EXPECT_EQ(designer::AutoNumberingBoxes(*fx.label), std::vector<int>{kBoxPrinterCounts});
  // the page side of each field is set before it is asked
  EXPECT_FALSE(fx.Sent({subcode::PageSide}).empty());
}

}  // namespace
