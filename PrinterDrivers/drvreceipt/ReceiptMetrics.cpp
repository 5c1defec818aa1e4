// The resident fonts: the screen font standing in for them, their character steps, the font
// list; and the length and height of printer barcodes.
#include <algorithm>
#include <cstring>
#include <string>

#include "PrinterDrivers/drvreceipt/ReceiptDriver.h"
#include "PrinterDrivers/shared/FieldTexts.h"
#include "PrinterDrivers/shared/SharedOperations.h"
#include "platform/gdi/Gdi.h"

namespace {

constexpr int kFirstFont = 100, kLastScreenFont = 108;
constexpr int kEmptyFont = 105;
constexpr int kBoldFont = 0x1002, kItalicFont = 0x1004, kUnderlinedFont = 0x1008;
constexpr BYTE kFixedPitch = 1;
constexpr int kReadableHeight = 30;  // label units
constexpr int kFullTurn = 3600, kQuarterTurn = 900;

int StepFactor(int code, int base) { return std::max(code - base, 1); }

}  // namespace

PrnWord ReceiptFieldFont(PRNIO_SESSION* s, const PrnWord* a) {
  const ReceiptState& z = State(s);
  int font = int(a[2]);
  // the table's empty cell and fonts outside it draw in the first entry's cell
  if (font < kFirstFont || font > kLastScreenFont || font == kEmptyFont) font = kFirstFont;
  const ReceiptFont& cell = ReceiptFontCell(z.settings, font);
  const int style = int(a[5]), rotation = int(a[6]) & 3;
  LOGFONTW lf{};
  lf.lfHeight = std::max(cell.height, 1);
  lf.lfWidth = cell.width;
  lf.lfEscapement = lf.lfOrientation = (kFullTurn - rotation * kQuarterTurn) % kFullTurn;
  lf.lfWeight = (style & kBoldFont) == kBoldFont ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = (style & kItalicFont) == kItalicFont ? 1 : 0;
  lf.lfUnderline = (style & kUnderlinedFont) == kUnderlinedFont ? 1 : 0;
  lf.lfPitchAndFamily = kFixedPitch;
  lf.lfCharSet = DEFAULT_CHARSET;
  const char16_t* face = u"Courier New";
  for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = WCHAR(face[i]);
  return ToPrnWord(CreateFontIndirectW(&lf));
}

PrnWord ReceiptFieldCharStep(PRNIO_SESSION* s, const PrnWord* a) {
  const ReceiptState& z = State(s);
  auto* out = FromPrnWord<POINT>(a[5]);
  if (!out) return 1;
  const ReceiptFont& cell = ReceiptFontCell(z.settings, int(a[1]));
  const std::vector<std::string> lines = SplitFieldLines(FromPrnWord<const char>(a[6]));
  std::size_t longest = 0;
  for (const std::string& line : lines) longest = std::max(longest, line.size());
  const int dotsWide = int(longest) * StepFactor(int(a[2]), kReceiptWidthCode) * cell.width;
  const int dotsHigh = int(lines.size()) * StepFactor(int(a[3]), kReceiptHeightCode) * cell.height;
  out->x = DotsToActual(dotsWide, s);
  out->y = DotsToActual(dotsHigh, s);
  return 1;
}

PrnWord ReceiptEnumFonts(PRNIO_SESSION* s, const PrnWord* a) {
  const ReceiptState& z = State(s);
  char* name = FromPrnWord<char>(a[0]);
  const int previous = int(a[1]);
  const auto fonts = ReceiptFonts(z.settings);
  const ReceiptFont* next = nullptr;
  if (previous == 0) next = &fonts.front();
  for (std::size_t i = 0; previous && i + 1 < fonts.size(); ++i)
    if (fonts[i].number == previous) next = &fonts[i + 1];
  if (name) std::strcpy(name, next ? next->name : "");
  return next ? PrnWord(next->number) : 0;
}

PrnWord ReceiptBarcodeWidth(PRNIO_SESSION* s, const PrnWord* a) {
  return PrnWord(SharedGetBarCodeWidth(s, int(a[0]), int(a[1]), int(a[2]), FromPrnWord<const char>(a[4])));
}

PrnWord ReceiptBarcodeHeight(PRNIO_SESSION*, const PrnWord* a) {
  return PrnWord(int(a[0]) + (a[2] ? kReadableHeight : 0));
}
