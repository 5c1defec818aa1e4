// A session of the text-printer layer's test driver, run in the test's own process, and the
// calls of the engine as the driver interface makes them.
#pragma once
#include <initializer_list>
#include <string>

#include "PrinterDrivers/textprinter/TextPrinter.h"
#include "testsupport/textdriver/TextTestDriver.h"

class TextPrinterHarness {
 public:
  TextPrinterHarness() : ops_(MakeTextPrinterOps(TextTestDriver())), session_(ops_.openSession()) {}
  ~TextPrinterHarness() { ops_.closeSession(session_); }
  TextPrinterHarness(const TextPrinterHarness&) = delete;
  TextPrinterHarness& operator=(const TextPrinterHarness&) = delete;

  PRNIO_SESSION* Session() const { return session_; }
  TextPrinterState& State() const { return TP(session_); }
  TextTestState& Driver() const { return TextTestStateOf(session_); }
  const DriverOps& Ops() const { return ops_; }

  PrnWord Call(int code, std::initializer_list<PrnWord> args) const {
    PrnWord a[10] = {};
    int i = 0;
    for (PrnWord w : args) a[i++] = w;
    return ops_.operation[code] ? ops_.operation[code](session_, a) : 0;
  }
  PrnWord Function(int subCode, PrnWord parameter) const {
    return Call(PRNIO_GetPrinterName, {parameter, subCode});
  }
  PrnWord Start(const std::string& port, const char* document, int quantity = 1) const {
    return Call(PRNIO_StartPrintLabel, {ToPrnWord(port.c_str()), ToPrnWord(document), quantity, 0, 0, 0, 4, 9, 1});
  }
  PrnWord Text(PrnRect rect, const char* text, int font = 100) const {
    return Call(PRNIO_pText, {ToPrnWord(&rect), ToPrnWord(text), kTextAttributeBase, 0, 301, 351, font, 0, 402});
  }
  PrnWord Barcode(PrnRect rect, const char* data, int kind = 108) const {
    return Call(PRNIO_pBarCode, {ToPrnWord(&rect), 108, 201, 303, 0, 0, kind, ToPrnWord(data), 0});
  }
  PrnWord Box(PrnRect rect, int thickness) const {
    return Call(PRNIO_pRectangle, {ToPrnWord(&rect), thickness, 0});
  }
  PrnWord Next() const { return Call(PRNIO_NextLabel, {}); }
  PrnWord End(int extra = 0) const { return Call(PRNIO_EndPrintLabel, {extra}); }

 private:
  DriverOps ops_;
  PRNIO_SESSION* session_;
};
