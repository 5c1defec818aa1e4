// The DPL driver driven through the engine's driver host, as the print pass drives it: a
// label's two passes over its fields, the stream going to a file port.
#pragma once
#include <string>
#include <vector>

#include "testsupport/driver/DriverFileTest.h"

class DplDriverTest : public testsupport::DriverFileTest {
 protected:
  DplDriverTest() : DriverFileTest(u"DrvDpl", "job.dpl") {}

  // A job on a label of `length` label units.
  int Start(int copies = 1, int length = 1016, int speed = 0, int heat = 0, int cut = 0) {
    const std::u16string port(out.begin(), out.end());
    return label.printer.IO_StartPrintLabel(port.c_str(), nullptr, copies, length, 1000, 0, speed, heat, cut);
  }
  int Text(RECT box, const char16_t* text, int font, int xValue = 301, int yValue = 351, int rotation = 0,
           int attributes = 0, int sizeValue = 0) {
    return label.printer.IO_pText(&box, text, attributes, 0, xValue, yValue, font, rotation, sizeValue, 0);
  }
  // The bytes between the label's "L" and its end "E".
  std::string Format() {
    const std::string s = Stream();
    const std::size_t start = s.find("\x02L\r\n");
    const std::size_t end = s.find("\r\nE\r\n", start);
    if (start == std::string::npos || end == std::string::npos) return {};
    return s.substr(start, end + 5 - start);
  }
};
