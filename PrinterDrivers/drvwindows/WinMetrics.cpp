// Sizes and places the engine asks of the spooler driver: text origins, barcode widths and
// heights, text extents, fonts and the page size.
#include <cstring>

#include "PrinterDrivers/drvwindows/WinDriver.h"
#include "PrinterDrivers/framework/DriverRecords.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "PrinterDrivers/shared/HostCallback.h"
#include "platform/WinMath.h"
#include "platform/gdi/Owned.h"
#include "platform/gdi/QuarterTurn.h"
#include "platform/text/Codepage.h"

namespace {

constexpr int kMinimumFontSize = 6;
constexpr int kBarcodeRecordTypeOffset = 173;  // the type word of the kept barcode description
constexpr int kNarrowWidth = 10;

int SizeFromCode(int code, int base, int lowBase, int lowLimit) {
  int size = (code & 0x4000) ? code - 0x4000 : code - (code < lowLimit ? lowBase : base);
  return std::max(size, kMinimumFontSize);
}

int AskEngine(PRNIO_SESSION* s, int code, PrnWord parameter) { return CallDriverHostCallback(code, parameter, s); }

}  // namespace

void WinPrinterFontSize(int widthCode, int heightCode, int* width, int* height) {
  if (width) *width = SizeFromCode(widthCode, 300, 250, 325);
  if (height) *height = SizeFromCode(heightCode, 350, 300, 375);
}

PrnWord WinPrintOrigin(PRNIO_SESSION*, const PrnWord* a) {
  const auto* box = FromPrnWord<const RECT>(a[2]);
  auto* x = FromPrnWord<int>(a[3]);
  auto* y = FromPrnWord<int>(a[4]);
  if (!box) return 0;
  const POINT p = quarterturn::StartCorner(*box, int(a[1]));
  if (x) *x = int(p.x);
  if (y) *y = int(p.y);
  return 1;
}

PrnWord WinBarcodeWidth(PRNIO_SESSION* s, const PrnWord* a) {
  const int ratioCode = int(a[1]);
  tagBCLENGTH request{};
  request.type = std::int32_t(a[0]);
  request.value = ratioCode == 202 ? 20 : ratioCode == 201 ? 25 : 30;
  request.option1 = kNarrowWidth;
  request.data = a[4] ? FromPrnWord<const char>(a[4]) : "";
  request.moduleWidth = std::int32_t(a[2] - 299);
  return AskEngine(s, SRV_BarcodeLength, ToPrnWord(&request));
}

PrnWord WinBarcodeHeight(PRNIO_SESSION* s, const PrnWord* a) {
  const int height = int(a[0]), value = int(a[1]);
  if (a[2]) return height + plat::MulDiv(height, 16, 100);
  if (const auto* record = FromPrnWord<const std::uint8_t>(State(s).barcodeRecord)) {
    std::uint16_t type = 0;
    std::memcpy(&type, record + kBarcodeRecordTypeOffset, sizeof type);
    if (type == bartype::Ean13 || type == bartype::Ean8) return height + 5 * value - 1500;
  }
  return height;
}

// Text extents: lines end at carriage returns, line feeds are skipped; the widest line and
// the sum of the line heights, in label units.
PrnWord WinFieldCharStep(PRNIO_SESSION* s, const PrnWord* a) {
  WinState& z = State(s);
  auto* out = FromPrnWord<std::int32_t>(a[5]);
  const char* bytes = FromPrnWord<const char>(a[6]);
  if (!out) return 0;
  if (!z.dc) WinChoosePrinter(z, WinChoice::WithFallback, z.portText);
  if (!z.dc) return 0;
  int widthUnits = 0, heightUnits = 0;
  WinPrinterFontSize(int(a[2]), int(a[3]), &widthUnits, &heightUnits);
  LOGFONTW lf{};
  lf.lfHeight = WinToDotsY(z, heightUnits);
  const plat::gdi::SelectedFont font(z.dc, lf);
  const int spacing = int(a[7]) == 0xFFFF || a[7] == 0 ? 0 : int(a[7]) - 400;
  SetTextCharacterExtra(z.dc, WinToDotsX(z, spacing));
  const std::u16string text = plat::AnsiToUtf16(bytes ? std::string_view(bytes) : std::string_view());
  int width = 0, height = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(u'\r', start);
    if (end == std::u16string::npos) end = text.size();
    std::u16string line;
    for (std::size_t i = start; i < end; ++i)
      if (text[i] != u'\n') line += text[i];
    SIZE size{};
    GetTextExtentPoint32W(z.dc, line.empty() ? u" " : line.c_str(), line.empty() ? 1 : int(line.size()), &size);
    width = std::max(width, int(line.empty() ? 0 : size.cx));
    height += int(size.cy);
    start = end + 1;
  }
  SetTextCharacterExtra(z.dc, 0);
  out[0] = WinToUnitsX(z, width);
  out[1] = WinToUnitsY(z, height);
  return 1;
}

// A spooler queue has no device fonts: no printer font number names a font.
PrnWord WinFieldFont(PRNIO_SESSION*, const PrnWord*) { return 0; }

PrnWord WinEnumFonts(PRNIO_SESSION* s, const PrnWord*) {
  WinState& z = State(s);
  if (!z.settings.printerFonts) return 0;
  if (!z.dc) WinChoosePrinter(z, WinChoice::WithFallback, z.portText);
  return 0;  // the table of device fonts stays empty
}
