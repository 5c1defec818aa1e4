// The printer driver as the label asks it: the printer-function query and the printable
// area. The printer binding implements it; a label without one answers 0 to every query.
#pragma once
#include <cstdint>

#include "platform/gdi/GdiTypes.h"

class CPrinter;

class ILabelDriver {
 public:
  virtual ~ILabelDriver() = default;
  // One printer-function sub-code; 0 when no driver is loaded.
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

// Printer-function sub-codes the label model uses.
namespace prnfn {
constexpr int kDriverName = 0;
constexpr int kCapabilities = 1;
constexpr int kMenuUpdate = 11;
constexpr int kBitmapRectangle = 19;
constexpr int kPaperSize = 29;
constexpr int kDriverParameters = 30;
constexpr int kPort = 31;
constexpr int kBarcodeRecord = 33;
constexpr int kCounterLength = 14;
constexpr int kMaxLineWidth = 52;
constexpr int kEnableFieldButtons = 79;
constexpr int kFieldButtons = 91;
constexpr int kBlockFieldNames = 128;
constexpr int kCountryCode = 129;
constexpr int kParentWindow = 151;
constexpr int kPaperMargins = 173;
constexpr int kMediaGap = 203;
constexpr int kNextOrientation = 8;
constexpr int kColorCount = 92;
constexpr int kDriverLoaded = 100;
constexpr int kDriverWorks = 102;
constexpr int kSelectColorTable = 117;
constexpr int kSelectSide = 172;
constexpr int kCodePage = 227;
constexpr int kAbortOutput = 58;  // the port gives up at its next write; nothing more of the job is written
constexpr std::uint32_t kCapRgbColors = 0x100000;
constexpr std::uint32_t kCapPrinterFonts = 0x200000;
}  // namespace prnfn
