// The ZPL driver driven through the engine's driver host, as the print pass drives it: a
// label's two passes over its fields, the stream going to a file port or a loopback printer.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "testsupport/driver/DriverFileTest.h"

class ZplDriverTest : public testsupport::DriverFileTest {
 protected:
  ZplDriverTest() : DriverFileTest(u"DrvZpl", "job.zpl") {}

  int Start(int copies = 1, int speed = 0, int darkness = 0, int pause = 0) {
    return StartOn(std::u16string(out.begin(), out.end()), copies, speed, darkness, pause);
  }
  int StartOn(const std::u16string& port, int copies = 1, int speed = 0, int darkness = 0, int pause = 0) {
    return label.printer.IO_StartPrintLabel(port.c_str(), nullptr, copies, 0, 0, 99, speed, darkness, pause);
  }
  void Text(int x, int y, const char16_t* text, int font, int xValue, int yValue, int rotation = 0, int attr = 0) {
    RECT box{x, y, x + 10, y + 10};
    label.printer.IO_pText(&box, text, attr, 0, xValue, yValue, font, rotation, 0, 0);
  }
};

// A label of a text, a Code 128 and an EAN-13 barcode, a box and a line (in dots).
inline void SampleFields(testsupport::TestPrinterLabel& label) {
  RECT text{80, 40, 90, 50};
  label.printer.IO_pText(&text, u"ORVANE", 0, 0, 302, 353, 102, 0, 0, 0);
  RECT code128{80, 100, 400, 200};
  label.printer.IO_pBarCode(&code128, 108, 0, 2, 100, 0, 0, u"ORV-128-A7", 0);
  RECT ean{80, 260, 300, 360};
  label.printer.IO_pBarCode(&ean, 103, 0, 2, 100, 0, 0, u"5901234123457", 0);
  RECT box{20, 20, 560, 420};
  label.printer.IO_pRectangle(&box, 4, 0);
  RECT line{20, 230, 560, 234};
  label.printer.IO_pLine(&line, 0, 0);
}

// A rectangle to dots and back, each axis by its scale (dots a number of label units): the
// corner rounded half away from zero, the width and height rounded on their own and added.
inline void ExpectRectangleConverts(testsupport::TestPrinterLabel& label, int dotsX, int unitsX, int dotsY,
                                    int unitsY) {
  // `to` is `from` scaled by times / by on each axis
  auto expectScaled = [](const RECT& from, const RECT& to, int timesX, int byX, int timesY, int byY) {
    auto round = [](long long v, int times, int by) { return int(std::lround(double(v) * times / by)); };
    EXPECT_EQ(to.left, round(from.left, timesX, byX));
    EXPECT_EQ(to.top, round(from.top, timesY, byY));
    EXPECT_EQ(to.right, to.left + round(from.right - from.left, timesX, byX));
    EXPECT_EQ(to.bottom, to.top + round(from.bottom - from.top, timesY, byY));
  };
  const RECT units{-5, 3, 1237, 778};
  RECT dots{}, back{};
  label.printer.IO_ActualToPrinter(&dots, &units);
  expectScaled(units, dots, dotsX, unitsX, dotsY, unitsY);
  label.printer.IO_PrinterToActual(&back, &dots);
  expectScaled(dots, back, unitsX, dotsX, unitsY, dotsY);
}
