// The FGL driver driven through the engine's driver host: tickets going to a file port and
// read by the FGL printer model.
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
#include "testsupport/fgl/FglPrinterModel.h"

// The drivers' test picture (testsupport/driver/InkPicture.h).
inline HBITMAP FglTestPicture(int width, int rows, std::vector<std::vector<bool>>* ink) {
  return testsupport::InkTestPicture(width, rows, ink);
}

class FglDriverTest : public testing::Test {
 public:
  void SetUp() override {
    label.printer.SetDriverFolder(testsupport::BinDir());
    ASSERT_EQ(label.printer.LoadLabelDriver(u"DrvFgl", nullptr), 1);
  }
  void TearDown() override { label.printer.FreeLabelDriver(nullptr); }

  PrnWord Function(int subCode, PrnWord parameter = 0) { return label.printer.IO_GetPrinterName(parameter, subCode, 0); }
  PrnWord FunctionText(int subCode, const char16_t* text) { return Function(subCode, reinterpret_cast<PrnWord>(text)); }
  void Params(const std::u16string& text) { FunctionText(subcode::DriverParameters, text.c_str()); }
  int StartOn(const std::string& port, int copies = 1, int cut = 1) {
    const std::u16string name(port.begin(), port.end());
    return label.printer.IO_StartPrintLabel(name.c_str(), u"/labels/Ticket.lbl", copies, 500, 800, 0, 0, 0, cut);
  }
  int Start(int copies = 1, int cut = 1) { return StartOn(out, copies, cut); }
  int Text(RECT box, const char16_t* text, int font = 111, int xCode = 301, int yCode = 351, int rotation = 0,
           int flags = 0) {
    return label.printer.IO_pText(&box, text, flags, 0, xCode, yCode, font, rotation, 400, 0);
  }
  int Barcode(RECT box, int type, const char16_t* data, int height = 80, int narrow = 2, int ratio = 0,
              int readable = 0, int rotation = 0) {
    return label.printer.IO_pBarCode(&box, type, ratio, narrow, height, readable, rotation, data, 0);
  }
  std::string Stream() const { return StreamOf(out); }
  static std::string StreamOf(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  testsupport::FglPrinterModel Printer() const {
    testsupport::FglPrinterModel m;
    m.Feed(Stream());
    m.Finish();
    return m;
  }
  static std::string Refused(const testsupport::FglPrinterModel& m) {
    std::string all;
    for (const std::string& r : m.refusals) all += r + "\n";
    return all;
  }

  testsupport::TempFolder folder;
  std::string out = (folder.path() / "job.fgl").string();
  testsupport::TestPrinterLabel label;
};
