// The printer driver as the label asks it: the printer-function query and the printable
// area. The printer binding implements it; a label without one answers 0 to every query.
#pragma once
#include <cstdint>

#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "platform/gdi/GdiTypes.h"

class CPrinter;

class ILabelDriver {
 public:
  virtual ~ILabelDriver() = default;
  // One printer-function sub-code; 0 when no driver is loaded (the label leaves that check
  // to this call).
  virtual int PrinterFunction(char16_t* buffer, int subCode, std::intptr_t parameter) = 0;
  // The largest printable width and height in tenths of a millimetre.
  virtual SIZE PrintableSize() = 0;
  // Tenths of a millimetre to printer dots and back.
  virtual void ActualToPrinter(const RECT* in, RECT* out) = 0;
  virtual void PrinterToActual(const RECT* in, RECT* out) = 0;
  // Fonts built into the printer: the number of the first, 0 when none.
  virtual int PrinterEnumFonts(char16_t* buffer, int size, int index) = 0;
  // Loads the driver of that name in place of the current one; 1 loaded, 0 not (the
  // binding then has no driver until one is loaded again).
  virtual int LoadLabelDriver(const char16_t* /*name*/, void* /*menu*/) { return 0; }
  // 0 while no driver module is loaded.
  virtual int DriverLoaded() { return 1; }
  // The driver host that prints and measures for the label; null for bindings that only
  // answer queries (the label's output calls then answer 0).
  virtual CPrinter* Host() { return nullptr; }
};
