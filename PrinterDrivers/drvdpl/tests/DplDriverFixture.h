// The DPL driver driven through the engine's driver host, as the print pass drives it: a
// label's two passes over its fields, the stream going to a file port.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"
#include "testsupport/driver/TestPrinterLabel.h"

class DplDriverTest : public testing::Test {
 protected:
  void SetUp() override {
    label.printer.SetDriverFolder(testsupport::BinDir());
    ASSERT_EQ(label.printer.LoadLabelDriver(u"DrvDpl", nullptr), 1);
  }
  void TearDown() override { label.printer.FreeLabelDriver(nullptr); }

  PrnWord Function(int subCode, PrnWord parameter = 0) { return label.printer.IO_GetPrinterName(parameter, subCode, 0); }
  void Params(const std::u16string& text) {
    Function(subcode::DriverParameters, reinterpret_cast<PrnWord>(text.c_str()));
  }
  // A job on a label of `length` label units.
  int Start(int copies = 1, int length = 1016, int speed = 0, int heat = 0, int cut = 0) {
    const std::u16string port(out.begin(), out.end());
    return label.printer.IO_StartPrintLabel(port.c_str(), nullptr, copies, length, 1000, 0, speed, heat, cut);
  }
  // One label's two passes over its fields.
  template <class Fields>
  void Label(Fields fields) {
    ASSERT_EQ(Function(subcode::NextBand), 1);
    fields();
    ASSERT_EQ(Function(subcode::NextBand), 1);
    fields();
    ASSERT_EQ(Function(subcode::NextBand), 0);
  }
  int Text(RECT box, const char16_t* text, int font, int xValue = 301, int yValue = 351, int rotation = 0,
           int attributes = 0, int sizeValue = 0) {
    return label.printer.IO_pText(&box, text, attributes, 0, xValue, yValue, font, rotation, sizeValue, 0);
  }
  std::string Stream() {
    std::ifstream in(out, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The bytes between the label's "L" and its end "E".
  std::string Format() {
    const std::string s = Stream();
    const std::size_t start = s.find("\x02L\r\n");
    const std::size_t end = s.find("\r\nE\r\n", start);
    if (start == std::string::npos || end == std::string::npos) return {};
    return s.substr(start, end + 5 - start);
  }

  testsupport::TempFolder folder;
  std::string out = (folder.path() / "job.dpl").string();
  testsupport::TestPrinterLabel label;
};
