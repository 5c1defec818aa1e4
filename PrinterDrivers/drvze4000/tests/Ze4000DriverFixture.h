// The ZE4000 driver driven through the engine's driver host as a print pass drives it, the
// stream going to a file port.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "PrinterDrivers/framework/tests/DialogTestApp.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"
#include "testsupport/driver/TestPrinterLabel.h"
#include "testsupport/ze4000/Ze4000PrinterModel.h"

class Ze4000DriverTest : public testing::Test {
 protected:
  static constexpr int kFactor = 118;  // dots per 100 label units
  static int Dots(int units) { return (units * kFactor + 50) / 100; }

  void SetUp() override {
    // a widget application before any drawing makes a plain one: the driver's pages and
    // boxes are shown on the offscreen platform
    EnsureDialogTestApp();
    label.printer.SetDriverFolder(testsupport::BinDir());
    ASSERT_EQ(label.printer.LoadLabelDriver(u"DrvZe4000", nullptr), 1);
  }
  void TearDown() override { label.printer.FreeLabelDriver(nullptr); }

  PrnWord Function(int subCode, PrnWord parameter = 0) { return label.printer.IO_GetPrinterName(parameter, subCode, 0); }
  void Params(const std::u16string& text) {
    Function(subcode::DriverParameters, reinterpret_cast<PrnWord>(text.c_str()));
  }
  // The label size of sub-code 29 in label units.
  void LabelSize(int widthUnits, int heightUnits) {
    Function(subcode::PaperSize, PrnWord(Dots(heightUnits)) | (PrnWord(Dots(widthUnits)) << 16));
  }
  // One job of one label named `name`, as the print pass sends it.
  int Job(const std::function<void()>& fields, const char16_t* name = u"TEST", int copies = 1, int speed = 0,
          int darkness = 0, const std::string* port = nullptr) {
    Function(subcode::FirstPass, 1);
    Function(subcode::JobDriverText, reinterpret_cast<PrnWord>(u""));
    const std::string& p = port ? *port : out;
    const std::u16string portName(p.begin(), p.end());
    if (!label.printer.IO_StartPrintLabel(portName.c_str(), name, copies, 0, 0, 0, speed, darkness, 0)) return 0;
    fields();
    return label.printer.IO_EndPrintLabel(0);
  }
  // A field's box in label units, handed to the driver in dots as the label hands it.
  static RECT Box(int left, int top, int right, int bottom) { return RECT{Dots(left), Dots(top), Dots(right), Dots(bottom)}; }
  int Text(RECT box, const char16_t* text, int font = 100, int sizeValue = 406, int xValue = 301, int rotation = 0) {
    return label.printer.IO_pText(&box, text, 0, 0, xValue, 351, font, rotation, sizeValue, 0);
  }
  std::string Stream() {
    std::ifstream in(out, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The stream read by the printer model.
  testsupport::Ze4000PrinterModel Printer() {
    testsupport::Ze4000PrinterModel m;
    m.Feed(Stream());
    m.Finish();
    return m;
  }
  static std::string Refusals(const testsupport::Ze4000PrinterModel& m) {
    std::string all;
    for (const std::string& r : m.refusals) all += r + "\n";
    return all;
  }

  testsupport::TempFolder folder;
  std::string out = (folder.path() / "job.ze4").string();
  testsupport::TestPrinterLabel label;
};
