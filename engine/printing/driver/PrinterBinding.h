// The label's printer binding over the driver host: the label's printer-function queries,
// unit conversions and driver loads go to the `CPrinter` that owns the loaded driver.
#pragma once
#include "engine/printing/driver/LabelDriver.h"

class CPrinter;

class CPrinterBinding : public ILabelDriver {
 public:
  explicit CPrinterBinding(CPrinter& printer) : printer_(printer) {}

  // A text sub-code gets the buffer (its size in characters as the parameter, 260 when 0);
  // any other gets the parameter.
  int PrinterFunction(char16_t* buffer, int subCode, std::intptr_t parameter) override;
  SIZE PrintableSize() override;
  void ActualToPrinter(const RECT* in, RECT* out) override;
  void PrinterToActual(const RECT* in, RECT* out) override;
  int PrinterEnumFonts(char16_t* buffer, int size, int index) override;
  int LoadLabelDriver(const char16_t* name, void* menu) override;
  int DriverLoaded() override;
  CPrinter* Host() override { return &printer_; }

  CPrinter& Printer() { return printer_; }

 private:
  CPrinter& printer_;
};
