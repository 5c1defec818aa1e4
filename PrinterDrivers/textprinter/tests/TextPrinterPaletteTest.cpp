// A label on the text-printer layer's test driver, loaded by the driver host: the layer
// answers the colour table with the one black colour, so the label's paper stays white.
#include <gtest/gtest.h>

#include <filesystem>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "testsupport/TempFolder.h"
#include "testsupport/driver/DriverLabel.h"

namespace {

TEST(TextPrinterPalette, ALabelOnTheLayersDriverKeepsWhitePaper) {
  // the driver and the transport it binds, in a folder of their own
  testsupport::TempFolder drivers;
  std::filesystem::copy_file(testsupport::ProgramDir() + "/textdriver/DrvTextTest.d32", drivers / "DrvTextTest.d32");
  std::filesystem::copy_file(testsupport::BinDir() + "/SockHub.so", drivers / "SockHub.so");
  testsupport::DriverLabel text(u"DrvTextTest", drivers.path().string());
  ASSERT_TRUE(text.loaded);
  CLabel& label = *text.label;
  const BYTE* table = nullptr;
  // a field's colour asks for the table as this does
  EXPECT_EQ(label.GetPrinterName(nullptr, subcode::Palette, reinterpret_cast<std::intptr_t>(&table)), 1);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table[0] | table[1] | table[2], 0) << "black";
  EXPECT_EQ(label.Extra().paperColor, 0u);
  EXPECT_EQ(label.GetLabelBackgroundColor(), RGB(255, 255, 255));
}

}  // namespace
