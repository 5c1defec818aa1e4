// The receipt printer driver driven through the engine's driver host: each label one page,
// the stream going to a file port and read by the printer model.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"
#include "testsupport/driver/TestPrinterLabel.h"
#include "testsupport/escpos/EscPosPrinterModel.h"
// Qt after the engine's headers, which use its words as names
#include "PrinterDrivers/framework/tests/DialogTestApp.h"

class ReceiptDriverTest : public testing::Test {
 public:
  void SetUp() override {
    // the toolkit's application before the screen fonts and bitmaps ask for one: the
    // dialog tests of the same program need it whole
    EnsureDialogTestApp();
    label.printer.SetDriverFolder(testsupport::BinDir());
    ASSERT_EQ(label.printer.LoadLabelDriver(u"DrvReceipt", nullptr), 1);
  }
  void TearDown() override { label.printer.FreeLabelDriver(nullptr); }

  PrnWord Function(int subCode, PrnWord parameter = 0) { return label.printer.IO_GetPrinterName(parameter, subCode, 0); }
  void Params(const std::u16string& text) {
    Function(subcode::DriverParameters, reinterpret_cast<PrnWord>(text.c_str()));
  }
  // A job on a label `length` x `width` dots, every item stored on its first label.
  int Start(int copies = 1, int cut = 0, int length = 400, int width = 560, const std::u16string& port = {}) {
    Function(subcode::PaperSize, PrnWord(length | (width << 16)));
    Function(subcode::FirstPass, 1);
    Function(subcode::JobDriverText, reinterpret_cast<PrnWord>(u""));
    const std::u16string file = port.empty() ? std::u16string(out.begin(), out.end()) : port;
    return label.printer.IO_StartPrintLabel(file.c_str(), u"/labels/Ticket.lbl", copies, length, width, 0, 0, 0, cut);
  }
  int Text(RECT box, const char16_t* text, int font = 100, int xCode = 301, int yCode = 351, int rotation = 0,
           int style = 0) {
    return label.printer.IO_pText(&box, text, 0, style, xCode, yCode, font, rotation, 400, 0);
  }
  int Barcode(RECT box, int type, const char16_t* data, int module = 2, int height = 100, int readable = 1) {
    return label.printer.IO_pBarCode(&box, type, 0, module, height, readable, 0, data, 0);
  }
  std::string Stream() {
    std::ifstream in(out, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  testsupport::EscPosPrinterModel Printer() {
    testsupport::EscPosPrinterModel m;
    m.Feed(Stream());
    m.Finish();
    return m;
  }
  static std::string Refused(const testsupport::EscPosPrinterModel& m) {
    std::string all;
    for (const std::string& r : m.refusals) all += r + "\n";
    return all;
  }

  testsupport::TempFolder folder;
  std::string out = (folder.path() / "job.pos").string();
  testsupport::TestPrinterLabel label;
};

inline std::string ReceiptBytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += char(v);
  return out;
}
