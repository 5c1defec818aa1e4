// The cab driver driven through the engine's driver host, its stream going to a file port
// and read by the JScript printer model.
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
#include "testsupport/driver/TestPrinterLabel.h"
#include "testsupport/jscript/JScriptPrinterModel.h"

// A one-bit picture from its ink (true = ink); a set bit is white, as the engine draws them.
inline HBITMAP CabPicture(const std::vector<std::vector<bool>>& ink) {
  const int rows = int(ink.size()), width = int(ink[0].size());
  const int rowBytes = (width + 15) / 16 * 2;
  std::vector<std::uint8_t> bits(std::size_t(rowBytes) * std::size_t(rows), 0xFF);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < width; ++x)
      if (ink[std::size_t(y)][std::size_t(x)]) bits[std::size_t(y * rowBytes + x / 8)] &= std::uint8_t(~(0x80 >> (x % 8)));
  return CreateBitmap(width, rows, 1, 1, bits.data());
}

// Ink of a pattern: a diagonal, the right edge and a block at the top left.
inline std::vector<std::vector<bool>> CabPattern(int width, int rows) {
  std::vector<std::vector<bool>> ink(std::size_t(rows), std::vector<bool>(std::size_t(width), false));
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < width; ++x) ink[std::size_t(y)][std::size_t(x)] = x == y || x == width - 1 || (x < 4 && y < 4);
  return ink;
}

class CabDriverTest : public testing::Test {
 public:
  void SetUp() override {
    label.printer.SetDriverFolder(testsupport::BinDir());
    ASSERT_EQ(label.printer.LoadLabelDriver(u"DrvCmdScript", nullptr), 1);
  }
  void TearDown() override { label.printer.FreeLabelDriver(nullptr); }

  PrnWord Function(int subCode, PrnWord parameter = 0) { return label.printer.IO_GetPrinterName(parameter, subCode, 0); }
  PrnWord FunctionText(int subCode, const char16_t* text) { return Function(subCode, reinterpret_cast<PrnWord>(text)); }
  void Params(const std::u16string& text) { FunctionText(subcode::DriverParameters, text.c_str()); }
  // A job on a label `length` x `width` dots; the first label of a layout defines the format.
  int StartOn(const std::string& port, bool first = true, int copies = 1, int length = 600, int width = 800,
              int speed = 4, int darkness = 12, int cut = 0) {
    Function(subcode::FirstPass, first ? 1 : 0);
    FunctionText(subcode::JobDriverText, u"");
    Function(subcode::PaperSize, PrnWord(length | (width << 16)));
    const std::u16string name(port.begin(), port.end());
    return label.printer.IO_StartPrintLabel(name.c_str(), u"/labels/Sample.lbl", copies, length, width, 0, speed,
                                            darkness, cut);
  }
  int Start(bool first = true, int copies = 1, int length = 600, int width = 800, int speed = 4, int darkness = 12,
            int cut = 0) {
    return StartOn(out, first, copies, length, width, speed, darkness, cut);
  }
  int Text(RECT box, const char16_t* text, int font = 100, int xCode = 301, int yCode = 351, int rotation = 0,
           int flags = 0, int style = 0) {
    return label.printer.IO_pText(&box, text, flags, style, xCode, yCode, font, rotation, 400, 0);
  }
  int Barcode(RECT box, int type, const char16_t* data, bool readable = false, int narrow = 3, int height = 100,
              int rotation = 0) {
    return label.printer.IO_pBarCode(&box, type, 0, narrow, height, readable ? 1 : 0, rotation, data, 0);
  }
  std::string Stream() {
    std::ifstream in(out, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  testsupport::JScriptPrinterModel Printer(const std::string& stream, int factor = 118) {
    testsupport::JScriptPrinterModel m(factor);
    m.Feed(stream);
    m.Finish();
    return m;
  }
  static std::string Refused(const testsupport::JScriptPrinterModel& m) {
    std::string all;
    for (const std::string& r : m.refusals) all += r + "\n";
    return all;
  }

  testsupport::TempFolder folder;
  std::string out = (folder.path() / "job.cab").string();
  testsupport::TestPrinterLabel label;
};
