// The EPL driver driven through the engine's driver host, as the print pass drives it: a
// label's two passes over its fields, the stream going to a file port.
#pragma once
#include <string>

#include "testsupport/driver/DriverFileTest.h"
#include "testsupport/epl/EplPrinterModel.h"

class EplDriverTest : public testsupport::DriverFileTest {
 public:  // the tables of cases reach the fixture from their lambdas
  EplDriverTest() : DriverFileTest(u"DrvEpl", "job.epl") {}

  PrnWord FunctionText(int subCode, const char16_t* text) { return Function(subCode, reinterpret_cast<PrnWord>(text)); }
  // A job on a label of `length` label units (about 100 mm), its first label sending the whole format.
  int Start(int copies = 1, int length = 1016, int codePage = 0, const char16_t* labelPath = u"/labels/Sample.lbl") {
    FunctionText(subcode::JobDriverText, u"");
    return StartMore(copies, length, codePage, labelPath);
  }
  int StartMore(int copies = 1, int length = 1016, int codePage = 0, const char16_t* labelPath = u"/labels/Sample.lbl") {
    const std::u16string port(out.begin(), out.end());
    return label.printer.IO_StartPrintLabel(port.c_str(), labelPath, copies, length, 1000, codePage, 0, 0, 0);
  }
  int Text(RECT box, const char16_t* text, int font = 102, int xCode = 301, int yCode = 351, int rotation = 0,
           int attributes = 0) {
    return label.printer.IO_pText(&box, text, attributes, 0, xCode, yCode, font, rotation, 0, 0);
  }
  // The stream read by the printer model.
  testsupport::EplPrinterModel Printer() {
    testsupport::EplPrinterModel m;
    m.Feed(Stream());
    m.Finish();
    return m;
  }
  static std::string Refused(const testsupport::EplPrinterModel& m) {
    std::string all;
    for (const std::string& r : m.refusals) all += r + "\n";
    return all;
  }
};
