// The EZPL driver driven through the engine's driver host: the fields of each label, the
// stream going to a file port and read by the printer model.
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
#include "testsupport/ezpl/EzplPrinterModel.h"
// Qt after the engine's headers, which use its words as names
#include "PrinterDrivers/framework/tests/DialogTestApp.h"

class EzplDriverTest : public testing::Test {
 public:
  void SetUp() override {
    // the toolkit's application before the screen fonts and bitmaps ask for one: the
    // dialog tests of the same program need it whole
    EnsureDialogTestApp();
    label.printer.SetDriverFolder(testsupport::BinDir());
    ASSERT_EQ(label.printer.LoadLabelDriver(u"DrvEzpl", nullptr), 1);
  }
  void TearDown() override { label.printer.FreeLabelDriver(nullptr); }

  PrnWord Function(int subCode, PrnWord parameter = 0) { return label.printer.IO_GetPrinterName(parameter, subCode, 0); }
  PrnWord FunctionText(int subCode, const char16_t* text) { return Function(subCode, reinterpret_cast<PrnWord>(text)); }
  void Params(const std::u16string& text) { FunctionText(subcode::DriverParameters, text.c_str()); }
  // A job on a label `length` x `width` dots; `newFormat` stores the form on the first label.
  int Start(int copies = 1, int length = 800, int width = 640, int speed = 0, int darkness = 0, int cut = 0,
            bool newFormat = true, const std::u16string& port = {}) {
    Function(subcode::PaperSize, PrnWord(length | (width << 16)));
    Function(subcode::FirstPass, newFormat ? 1 : 0);
    FunctionText(subcode::JobDriverText, u"");
    const std::u16string file = port.empty() ? std::u16string(out.begin(), out.end()) : port;
    return label.printer.IO_StartPrintLabel(file.c_str(), u"/labels/Sample.lbl", copies, length, width, 0, speed,
                                            darkness, cut);
  }
  int Text(RECT box, const char16_t* text, int font = 132, int xCode = 301, int yCode = 351, int rotation = 0,
           int gap = 400) {
    return label.printer.IO_pText(&box, text, 0, 0, xCode, yCode, font, rotation, gap, 0);
  }
  int Barcode(RECT box, int type, const char16_t* data, int ratio = 0, int narrow = 2, int height = 100,
              int readable = 1, int rotation = 0) {
    return label.printer.IO_pBarCode(&box, type, ratio, narrow, height, readable, rotation, data, 0);
  }
  // The next field counts from the text under the mask's "^" marks by `step`.
  void Counter(const char16_t* mask, int step) {
    PrnWord record[4] = {0, PrnWord(step), 0, 0};
    Function(subcode::CounterRecord, reinterpret_cast<PrnWord>(record));
    FunctionText(subcode::FieldMask, mask);
  }
  // The next field is the variable of that name, its part under the mask's "_" marks.
  void Variable(const char16_t* name, const char16_t* mask = u"") {
    FunctionText(subcode::VariableField, name);
    FunctionText(subcode::FieldMask, mask);
    FunctionText(subcode::FieldName, name);
  }
  std::string Stream() {
    std::ifstream in(out, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The stream's command lines, the download bytes left out.
  std::vector<std::string> Commands() {
    return Printer().commands;
  }
  testsupport::EzplPrinterModel Printer() {
    testsupport::EzplPrinterModel m;
    m.Feed(Stream());
    m.Finish();
    return m;
  }
  static std::string Refused(const testsupport::EzplPrinterModel& m) {
    std::string all;
    for (const std::string& r : m.refusals) all += r + "\n";
    return all;
  }

  testsupport::TempFolder folder;
  std::string out = (folder.path() / "job.ezpl").string();
  testsupport::TestPrinterLabel label;
};
