#include "engine/printing/driver/PrinterBinding.h"

#include "engine/printing/driver/Printer.h"

namespace {
constexpr int kPrinterBindingTextChars = 260;
}

int CPrinterBinding::PrinterFunction(char16_t* buffer, int subCode, std::intptr_t parameter) {
  if (!printer_.DriverLoaded()) return 0;
  if (buffer) {
    const int size = parameter > 0 ? static_cast<int>(parameter) : kPrinterBindingTextChars;
    return static_cast<int>(printer_.IO_GetPrinterName(ToPrnWord(buffer), subCode, size));
  }
  return static_cast<int>(printer_.IO_GetPrinterName(static_cast<PrnWord>(parameter), subCode, 0));
}

// the driver answers in its dots
SIZE CPrinterBinding::PrintableSize() {
  RECT dots{0, 0, printer_.IO_GetPrintMaxWidth(), printer_.IO_GetPrintMaxHeight()}, tenths{};
  printer_.IO_PrinterToActual(&tenths, &dots);
  return SIZE{tenths.right - tenths.left, tenths.bottom - tenths.top};
}

void CPrinterBinding::ActualToPrinter(const RECT* in, RECT* out) { printer_.IO_ActualToPrinter(out, in); }

void CPrinterBinding::PrinterToActual(const RECT* in, RECT* out) { printer_.IO_PrinterToActual(out, in); }

int CPrinterBinding::PrinterEnumFonts(char16_t* buffer, int size, int index) {
  return printer_.IO_PrinterEnumFonts(buffer, size, index);
}

int CPrinterBinding::LoadLabelDriver(const char16_t* name, void* menu) { return printer_.LoadLabelDriver(name, menu); }

int CPrinterBinding::DriverLoaded() { return printer_.DriverLoaded(); }
