// The TEC driver driven through the engine's driver host: a label's three passes over its
// fields, the stream going to a file port and read by the printer model.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "platform/gdi/Gdi.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"
#include "testsupport/driver/InkPicture.h"
#include "testsupport/driver/TestPrinterLabel.h"
#include "testsupport/tec/TecPrinterModel.h"

// The drivers' test picture (testsupport/driver/InkPicture.h).
inline HBITMAP TecTestPicture(int width, int rows, std::vector<std::vector<bool>>* ink) {
  return testsupport::InkTestPicture(width, rows, ink);
}

class TecDriverTest : public testing::Test {
 public:
  void SetUp() override {
    label.printer.SetDriverFolder(testsupport::BinDir());
    ASSERT_EQ(label.printer.LoadLabelDriver(u"DrvToshiba", nullptr), 1);
  }
  void TearDown() override { label.printer.FreeLabelDriver(nullptr); }

  PrnWord Function(int subCode, PrnWord parameter = 0) { return label.printer.IO_GetPrinterName(parameter, subCode, 0); }
  PrnWord FunctionText(int subCode, const char16_t* text) { return Function(subCode, reinterpret_cast<PrnWord>(text)); }
  void Params(const std::u16string& text) { FunctionText(subcode::DriverParameters, text.c_str()); }
  // A job on a label `length` x `width` label units, the first label sending its format.
  int Start(int copies = 1, int length = 1000, int width = 500, int speed = 0, int darkness = 0, int cut = 0) {
    Function(subcode::PaperSize, PrnWord(length | (width << 16)));
    FunctionText(subcode::JobDriverText, u"");
    const std::u16string port(out.begin(), out.end());
    return label.printer.IO_StartPrintLabel(port.c_str(), u"/labels/Sample.lbl", copies, length, width, 0, speed,
                                            darkness, static_cast<unsigned short>(cut));
  }
  // The three passes, the fields drawn in each.
  template <class Fields>
  void Label(Fields fields) {
    for (int pass = 0; pass < 3; ++pass) {
      ASSERT_EQ(Function(subcode::NextBand), 1);
      fields();
    }
    ASSERT_EQ(Function(subcode::NextBand), 0);
  }
  int Text(RECT box, const char16_t* text, int font = 100, int xCode = 301, int yCode = 351, int rotation = 0,
           int flags = 0) {
    return label.printer.IO_pText(&box, text, flags, 0, xCode, yCode, font, rotation, 400, 0);
  }
  std::string Stream() {
    std::ifstream in(out, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  testsupport::TecPrinterModel Printer(int family = 3, bool brace = false) {
    testsupport::TecPrinterModel m(family, brace);
    m.Feed(Stream());
    m.Finish();
    return m;
  }
  static std::string Refused(const testsupport::TecPrinterModel& m) {
    std::string all;
    for (const std::string& r : m.refusals) all += r + "\n";
    return all;
  }

  testsupport::TempFolder folder;
  std::string out = (folder.path() / "job.tec").string();
  testsupport::TestPrinterLabel label;
};
