// A new label takes the loaded printer's printable width and height, in tenths of a
// millimetre, at most 100 mm each way: the driver answers in its own dots.
#include <gtest/gtest.h>

#include <algorithm>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/printing/driver/Printer.h"
#include "testsupport/driver/DriverLabel.h"

namespace {

TEST(NewLabel, TakesThePrintersPrintableSizeInTenthsOfAMillimetre) {
  testsupport::DriverLabel zpl(u"DrvZpl");
  ASSERT_TRUE(zpl.loaded);
  char16_t defaults[] = u"";  // the driver's default model, as a label that opens sends it
  zpl.host.printer.IO_GetPrinterName(ToPrnWord(defaults), subcode::DriverParameters, 0);
  const int dotsWide = zpl.host.printer.IO_GetPrintMaxWidth();
  const int dotsLong = zpl.host.printer.IO_GetPrintMaxHeight();
  ASSERT_GT(dotsWide, 0);
  RECT dots{0, 0, dotsWide, dotsLong}, tenths{};
  zpl.binding.PrinterToActual(&dots, &tenths);
  ASSERT_NE(tenths.right, dotsWide) << "a printer of ten dots a millimetre shows nothing here";

  const SIZE printable = zpl.binding.PrintableSize();
  EXPECT_EQ(printable.cx, tenths.right);
  EXPECT_EQ(printable.cy, tenths.bottom);
  zpl.label->Data().formatDefined = 0;
  zpl.label->SetupDefaultNewLabel(1, nullptr, nullptr);
  EXPECT_EQ(zpl.label->Record().width, std::min<LONG>(tenths.right, 1000));
  EXPECT_EQ(zpl.label->Record().height, std::min<LONG>(tenths.bottom, 1000));
}

}  // namespace
