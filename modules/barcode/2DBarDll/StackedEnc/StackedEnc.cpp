// libzint lays the symbol out; this layer checks the record, reads the "~" escapes, chooses
// rows or columns as the record asks and draws the module grid. Every call works on its
// own zint symbol, so calls may run at once.
#include "modules/barcode/2DBarDll/StackedEnc/StackedEnc.h"

#include <zint.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/module/EntryGuard.h"

namespace {

constexpr const char* kModule = "StackedEnc";
constexpr int kMaxLevel = 8;
constexpr int kMinRows = 3, kMaxRows = 90, kMaxColumns = 30;
// Start and stop patterns and the two row indicators: 4 codewords of 17 modules and the
// one-module stop bar.
constexpr int kFrameModules = 69;
constexpr int kCodewordModules = 17;

std::string Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '~' && i + 1 < text.size()) {
      const char next = text[i + 1];
      const char replaced = next == '^' ? '\x1E' : next == ']' ? '\x1D' : next == 'D' ? '\x04' : next == '~' ? '~' : 0;
      if (replaced) {
        out += replaced;
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

using ZintPtr = std::unique_ptr<zint_symbol, void (*)(zint_symbol*)>;

bool Dark(const zint_symbol& s, int row, int column) { return (s.encoded_data[row][column >> 3] >> (column & 7)) & 1; }

// The bars of code word 900 in the clusters of rows 0, 1 and 2 (modulo 3), first module in
// the highest bit. Padding fills the grid with it; no data code word has that value, and
// the latch it also stands for never ends the data.
constexpr std::uint32_t kPadPattern[3] = {0b10000110001100100, 0b10111111010110000, 0b11000111110010010};
constexpr int kDataStartModules = 34;  // start pattern and left row indicator

bool IsPadWord(const zint_symbol& s, int row, int column) {
  std::uint32_t bars = 0;
  const int first = kDataStartModules + column * kCodewordModules;
  for (int m = 0; m < kCodewordModules; ++m) bars = (bars << 1) | (Dark(s, row, first + m) ? 1u : 0u);
  return bars == kPadPattern[row % 3];
}

// Padding at the end of the data region, which ends where the error correction words begin.
int PadWords(const zint_symbol& s, int columns, int level) {
  const int dataRegion = s.rows * columns - (2 << level);
  int pads = 0;
  for (int i = dataRegion - 1; i > 0 && IsPadWord(s, i / columns, i % columns); --i) ++pads;
  return pads;
}

// One rectangle per run of dark modules in a row, turned clockwise by the angle inside the
// unturned symbol of w x h dots.
void Paint(HDC dc, const zint_symbol& s, const PDFData& r) {
  const int mw = r.moduleWidth, mh = r.moduleHeight;
  const int w = s.width * mw, h = s.rows * mh;
  HBRUSH brush = static_cast<HBRUSH>(GetCurrentObject(dc, OBJ_BRUSH));
  if (!brush) brush = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  for (int row = 0; row < s.rows; ++row)
    for (int c = 0; c < s.width;) {
      if (!Dark(s, row, c)) {
        ++c;
        continue;
      }
      int end = c;
      while (end < s.width && Dark(s, row, end)) ++end;
      const int l = c * mw, t = row * mh, rt = end * mw, b = (row + 1) * mh;
      RECT box{};
      switch (r.angle) {
        case 90: box = RECT{h - b, l, h - t, rt}; break;
        case 180: box = RECT{w - rt, h - b, w - l, h - t}; break;
        case 270: box = RECT{t, w - rt, b, w - l}; break;
        default: box = RECT{l, t, rt, b}; break;
      }
      box.left += r.x;
      box.right += r.x;
      box.top += r.y;
      box.bottom += r.y;
      FillRect(dc, &box, brush);
      c = end;
    }
}

int Draw(HDC dc, PDFData* record, const char* text, int length) {
  if (!record || record->check != kPdfDataCheck || record->moduleWidth < 1 || record->moduleHeight < 1)
    return kPdfBadRecord;
  PDFData& r = *record;
  if (r.angle != 0 && r.angle != 90 && r.angle != 180 && r.angle != 270) return kPdfBadRecord;
  if (r.level < 0 || r.level > kMaxLevel) return kPdfBadLevel;
  if (!text || length <= 0) return kPdfNoData;
  const void* end = std::memchr(text, 0, std::size_t(length));
  const std::size_t n = end ? std::size_t(static_cast<const char*>(end) - text) : std::size_t(length);
  const std::string data = Unescape(std::string_view(text, n));
  if (data.empty()) return kPdfNoData;

  ZintPtr s(ZBarcode_Create(), ZBarcode_Delete);
  if (!s) return kPdfNotEncoded;
  s->symbology = BARCODE_PDF417;
  s->input_mode = DATA_MODE;  // the bytes as they stand
  s->option_1 = r.level;
  if (r.fixedWidth && r.columns > 0)
    s->option_2 = r.columns > kMaxColumns ? kMaxColumns : r.columns;
  else if (r.rows > 0)
    s->option_3 = r.rows < kMinRows ? kMinRows : r.rows > kMaxRows ? kMaxRows : r.rows;
  // rows or columns raised to fit the data are warnings; errors are 5 and above
  const int rc =
      ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
  if (rc >= ZINT_ERROR || s->rows <= 0 || s->width <= kFrameModules) return kPdfNotEncoded;

  const long width = long(s->width) * r.moduleWidth, height = long(s->rows) * r.moduleHeight;
  if (width > INT16_MAX || height > INT16_MAX) return kPdfNotEncoded;  // the record holds 16 bits
  r.rows = static_cast<std::int16_t>(s->rows);
  r.columns = static_cast<std::int16_t>((s->width - kFrameModules) / kCodewordModules);
  r.width = static_cast<std::int16_t>(width);
  r.height = static_cast<std::int16_t>(height);
  r.padWords = static_cast<std::int16_t>(PadWords(*s, r.columns, r.level));
  r.dataWords = static_cast<std::int16_t>(r.rows * r.columns - (2 << r.level) - r.padWords);
  if (dc) Paint(dc, *s, r);
  return kPdfOk;
}

}  // namespace

OVN_EXPORT int pdf417Draw(HDC dc, PDFData* record, const char* text, int length) {
  return plat::GuardEntry(kModule, __func__, int(kPdfNotEncoded), [&] { return Draw(dc, record, text, length); });
}
