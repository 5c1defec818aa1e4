// A label driver driven through the engine's driver host, as the print pass drives it: a
// label's two passes over its fields, the stream going to a file port in the test's folder.
// A driver's fixture names its module and stream file and adds its own job and field calls.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"
#include "testsupport/driver/TestPrinterLabel.h"

namespace testsupport {

class DriverFileTest : public testing::Test {
 public:  // the tables of cases reach the fixture from their lambdas
  DriverFileTest(std::u16string module, const char* streamFile)
      : out((folder.path() / streamFile).string()), module_(std::move(module)) {}

  void SetUp() override {
    label.printer.SetDriverFolder(BinDir());
    ASSERT_EQ(label.printer.LoadLabelDriver(module_.c_str(), nullptr), 1);
  }
  void TearDown() override { label.printer.FreeLabelDriver(nullptr); }

  PrnWord Function(int subCode, PrnWord parameter = 0) { return label.printer.IO_GetPrinterName(parameter, subCode, 0); }
  void Params(const std::u16string& text) {
    Function(subcode::DriverParameters, reinterpret_cast<PrnWord>(text.c_str()));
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
  // Every byte the driver wrote to the file port.
  std::string Stream() {
    std::ifstream in(out, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  TempFolder folder;
  std::string out;  // the file port
  TestPrinterLabel label;

 private:
  std::u16string module_;
};

}  // namespace testsupport
