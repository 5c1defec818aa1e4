// The SLCS driver driven through the engine's driver host: fields recorded per label, the
// stream going to a file port or to the printer peer, read by the printer model.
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
#include "testsupport/slcs/SlcsPrinterModel.h"

class BixDriverTest : public testing::Test {
 public:
  void SetUp() override {
    label.printer.SetDriverFolder(testsupport::BinDir());
    ASSERT_EQ(label.printer.LoadLabelDriver(u"DrvBixolon", nullptr), 1);
  }
  void TearDown() override { label.printer.FreeLabelDriver(nullptr); }

  PrnWord Function(int subCode, PrnWord parameter = 0) { return label.printer.IO_GetPrinterName(parameter, subCode, 0); }
  PrnWord FunctionText(int subCode, const char16_t* text) { return Function(subCode, reinterpret_cast<PrnWord>(text)); }
  void Params(const std::u16string& text) { FunctionText(subcode::DriverParameters, text.c_str()); }
  // A job whose first label records its fields, on a label `length` x `width` dots.
  int StartOn(const std::string& port, int copies = 1, int length = 800, int width = 640, int speed = 0,
              int darkness = 0, int cut = 0) {
    Function(subcode::PaperSize, PrnWord(length | (width << 16)));
    Function(subcode::FirstPass, 1);
    FunctionText(subcode::JobDriverText, u"");
    const std::u16string name(port.begin(), port.end());
    return label.printer.IO_StartPrintLabel(name.c_str(), u"/labels/Sample.lbl", copies, 1000, 800, 0, speed, darkness,
                                            cut);
  }
  int Start(int copies = 1, int length = 800, int width = 640, int speed = 0, int darkness = 0, int cut = 0) {
    return StartOn(out, copies, length, width, speed, darkness, cut);
  }
  int Text(RECT box, const char16_t* text, int font = 102, int xCode = 301, int yCode = 351, int rotation = 0,
           int flags = 0, int style = 0, int spacing = 400) {
    return label.printer.IO_pText(&box, text, flags, style, xCode, yCode, font, rotation, spacing, 0);
  }
  int Barcode(RECT box, int type, const char16_t* data, int narrow = 2, int ratio = 0, int height = 100,
              int readable = 0, int rotation = 0, int params = 0) {
    return label.printer.IO_pBarCode(&box, type, ratio, narrow, height, readable, rotation, data, params);
  }
  // The notices the engine sends before a field.
  void Counter(int step) {
    PrnWord record[4] = {0, PrnWord(step), 0, 0};
    Function(subcode::CounterRecord, reinterpret_cast<PrnWord>(record));
  }
  void Variable(const char16_t* name) { FunctionText(subcode::VariableField, name); }
  void Pattern(const char16_t* pattern) { FunctionText(subcode::FieldMask, pattern); }

  std::string Stream() {
    std::ifstream in(out, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    const std::string s = Stream();
    std::size_t at = 0;
    for (std::size_t end; (end = s.find("\r\n", at)) != std::string::npos; at = end + 2) lines.push_back(s.substr(at, end - at));
    return lines;
  }
  testsupport::SlcsPrinterModel Printer() {
    testsupport::SlcsPrinterModel m;
    m.Feed(Stream());
    m.Finish();
    return m;
  }
  static std::string Refused(const testsupport::SlcsPrinterModel& m) {
    std::string all;
    for (const std::string& r : m.refusals) all += r + "\n";
    return all;
  }

  testsupport::TempFolder folder;
  std::string out = (folder.path() / "job.slcs").string();
  testsupport::TestPrinterLabel label;
};
