// Text sizes by font kind, the screen font standing in for a printer font, the font list,
// and the length and height of printer barcodes.
#include <algorithm>
#include <cstring>
#include <string>

#include "PrinterDrivers/drvcmdscript/CabDriver.h"
#include "PrinterDrivers/framework/ServerCodes.h"
#include "PrinterDrivers/shared/FieldTexts.h"
#include "PrinterDrivers/shared/HostCallback.h"
#include "platform/gdi/Gdi.h"

namespace {

constexpr BYTE kFixedPitch = 1;
constexpr int kDefaultSize = kCabDirectSize + 30;
constexpr int kLineHeightPercent = 85;

int Value(int code, int base, int cell) {
  if (code & kCabDirectSize) return code & (kCabDirectSize - 1);
  return std::max(code - base, 1) * cell;
}

HFONT MakeFont(const CabFont& f, int width, int height, int style, int rotation) {
  LOGFONTW lf{};
  lf.lfHeight = -std::max(height, 1);
  lf.lfWidth = std::max(width, 0);
  lf.lfEscapement = lf.lfOrientation = rotation ? (4 - rotation) * 900 : 0;
  int weight = f.weight;
  if (f.bold && (style & kCabBoldBits) == kCabBoldBits) weight = weight >= FW_BOLD ? FW_HEAVY : FW_BOLD;
  lf.lfWeight = weight;
  lf.lfItalic = (style & kCabItalicBits) == kCabItalicBits ? 1 : 0;
  lf.lfUnderline = (style & kCabUnderlineBits) == kCabUnderlineBits ? 1 : 0;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfPitchAndFamily = kFixedPitch;
  for (int i = 0; f.face[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = WCHAR(f.face[i]);
  return CreateFontIndirectW(&lf);
}

// The font of a number and its size in label units: outside the table the default scalable
// font at a direct size.
HFONT FontFor(const CabState& z, int number, int xCode, int yCode, int style, int rotation) {
  if (!CabIsFont(number)) number = kCabDefaultScalable, xCode = yCode = kDefaultSize;
  const CabFont& f = CabFontOf(number);
  const int w = Value(xCode, kCabWidthCode, z.Units(f.cellWidth)), h = Value(yCode, kCabHeightCode, z.Units(f.cellHeight));
  return MakeFont(f, f.kind == CabFontKind::Scalable ? 0 : w, h, style, rotation);
}

}  // namespace

PrnWord CabFieldFont(PRNIO_SESSION* s, const PrnWord* a) {
  return ToPrnWord(FontFor(State(s), int(a[2]), int(a[3]), int(a[4]), int(a[5]), int(a[6]) & 3));
}

PrnWord CabFieldCharStep(PRNIO_SESSION* s, const PrnWord* a) {
  CabState& z = State(s);
  auto* out = FromPrnWord<POINT>(a[5]);
  if (!out) return 1;
  out->x = out->y = 0;
  const int number = CabIsFont(int(a[1])) ? int(a[1]) : kCabDefaultScalable;
  const CabFont& f = CabFontOf(number);
  const int xCode = int(a[2]), yCode = int(a[3]), style = int(a[4]);
  const int spacing = std::max(int(a[7]), kCabGapCode) - kCabGapCode;
  const std::vector<std::string> lines = SplitFieldLines(FromPrnWord<const char>(a[6]));
  if (f.kind != CabFontKind::Scalable) {
    std::size_t longest = 0;
    for (const std::string& l : lines) longest = std::max(longest, l.size());
    out->x = LONG(longest) * Value(xCode, kCabWidthCode, z.Units(f.cellWidth));
    out->y = LONG(lines.size()) * Value(yCode, kCabHeightCode, z.Units(f.cellHeight));
    return 1;
  }
  const int height = Value(yCode, kCabHeightCode, 1);
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = FontFor(z, number, xCode, yCode, style, 0);
  HGDIOBJ old = SelectObject(dc, font);
  int width = 0;
  for (const std::string& line : lines) {
    std::u16string wide;
    for (char c : line) {
      const auto b = static_cast<unsigned char>(c);
      if (c == '-') wide += u"---";
      else wide += char16_t(b < 32 ? b + 64 : b);
    }
    SIZE size{};
    if (!wide.empty()) GetTextExtentPoint32W(dc, reinterpret_cast<const WCHAR*>(wide.c_str()), int(wide.size()), &size);
    width = std::max(width, int(size.cx) + std::max(int(line.size()) - 1, 0) * spacing);
    out->y += height * kLineHeightPercent / 100;
  }
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
  out->x = width * (number == 108 ? 85 : 80) / 100;
  return 1;
}

PrnWord CabEnumFonts(PRNIO_SESSION* s, const PrnWord* a) {
  CabState& z = State(s);
  char* name = FromPrnWord<char>(a[0]);
  if (name) name[0] = '\0';
  if (z.settings.singleImage) return 0;
  const int previous = int(a[1]);
  const int next = previous == 0 ? kCabFirstFont : previous + 1;
  if (!CabIsFont(next)) return 0;
  if (name) std::strcpy(name, CabFontOf(next).name);
  return PrnWord(next);
}

PrnWord CabBarcodeWidth(PRNIO_SESSION* s, const PrnWord* a) {
  CabState& z = State(s);
  const int ratioCode = int(a[1]);
  tagBCLENGTH record{};
  record.type = int(a[0]);
  record.moduleWidth = std::max(int(a[2]) - kCabWidthCode, 1);
  record.value = ratioCode == 201 ? 25 : ratioCode == 202 ? 20 : ratioCode == 203 ? int(0x80000049) : 30;
  const char* data = FromPrnWord<const char>(a[4]);
  record.data = data ? data : "";
  return PrnWord(z.Units(CallDriverHostCallback(SRV_BarcodeLength, ToPrnWord(&record), s)));
}

PrnWord CabBarcodeHeight(PRNIO_SESSION* s, const PrnWord* a) {
  const int height = int(a[0]);
  return PrnWord(a[2] ? height + State(s).Units(kCabReadableExtraDots) : height);
}
