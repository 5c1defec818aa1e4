// libzint lays the symbol out; this layer checks the record, reads the "~" escapes, chooses
// rows or columns as the record asks and draws the module grid. A symbol once laid out is
// only read, so calls may run at once; the last one is kept, as its size is asked for just
// before it is drawn.
#include "modules/barcode/2DBarDll/StackedEnc/StackedEnc.h"

#include <zint.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/FillRects.h"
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

// A symbol laid out by libzint, with what it was laid out from.
struct Encoding {
  std::string data;
  int option1, option2, option3;
  std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol{nullptr, ZBarcode_Delete};
};

std::mutex g_lastLock;
std::shared_ptr<const Encoding> g_last;

// The symbol of the data, or null when it does not fit one.
std::shared_ptr<const Encoding> Encode(const std::string& data, int option1, int option2, int option3) {
  {
    std::lock_guard<std::mutex> hold(g_lastLock);
    if (g_last && g_last->option1 == option1 && g_last->option2 == option2 && g_last->option3 == option3 &&
        g_last->data == data)
      return g_last;
  }
  auto e = std::make_shared<Encoding>();
  e->data = data;
  e->option1 = option1;
  e->option2 = option2;
  e->option3 = option3;
  e->symbol.reset(ZBarcode_Create());
  zint_symbol* s = e->symbol.get();
  if (!s) return nullptr;
  s->symbology = BARCODE_PDF417;
  s->input_mode = DATA_MODE;  // the bytes as they stand
  s->option_1 = option1;
  if (option2) s->option_2 = option2;
  if (option3) s->option_3 = option3;
  // rows or columns raised to fit the data are warnings; errors are 5 and above
  const int rc = ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
  if (rc >= ZINT_ERROR || s->rows <= 0 || s->width <= kFrameModules) return nullptr;
  std::lock_guard<std::mutex> hold(g_lastLock);
  g_last = e;
  return e;
}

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

// A row's modules as bits, module m in bit m % 64 of word m / 64, none past the width.
void RowWords(const zint_symbol& s, int row, std::vector<std::uint64_t>& words) {
  const unsigned char* bytes = s.encoded_data[row];
  const int used = (s.width + 7) / 8;
  for (std::size_t w = 0; w < words.size(); ++w) {
    std::uint64_t v = 0;
    const int first = int(w) * 8, n = std::min(8, used - first);
    for (int k = n - 1; k >= 0; --k) v = (v << 8) | bytes[first + k];  // module order whatever the byte order
    words[w] = v;
  }
  if (const int tail = s.width % 64) words.back() &= (std::uint64_t(1) << tail) - 1;
}

// The first module from `from` on that is dark (or light), or `width` when none is.
int NextModule(const std::vector<std::uint64_t>& words, int from, bool dark, int width) {
  for (int at = from; at < width;) {
    std::uint64_t v = words[std::size_t(at) / 64];
    if (!dark) v = ~v;
    v >>= at % 64;
    if (v) return std::min(width, at + std::countr_zero(v));
    at = (at / 64 + 1) * 64;
  }
  return width;
}

// One rectangle per run of dark modules in a row, turned clockwise by the angle inside the
// unturned symbol of w x h dots; all of them filled in one call, so that the context and
// brush are looked up once and not for every run.
void Paint(HDC dc, const zint_symbol& s, const PDFData& r) {
  const int mw = r.moduleWidth, mh = r.moduleHeight;
  const int w = s.width * mw, h = s.rows * mh;
  HBRUSH brush = static_cast<HBRUSH>(GetCurrentObject(dc, OBJ_BRUSH));
  if (!brush) brush = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  std::vector<RECT> runs;
  runs.reserve(std::size_t(s.rows) * std::size_t(s.width / 4 + 1));
  std::vector<std::uint64_t> words(std::size_t(s.width + 63) / 64);
  for (int row = 0; row < s.rows; ++row) {
    RowWords(s, row, words);
    for (int c = 0; c < s.width;) {
      const int begin = NextModule(words, c, true, s.width);
      if (begin >= s.width) break;
      const int end = NextModule(words, begin, false, s.width);
      c = end;
      const int l = begin * mw, t = row * mh, rt = end * mw, b = (row + 1) * mh;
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
      runs.push_back(box);
    }
  }
  FillRects(dc, runs.data(), int(runs.size()), brush);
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

  int option2 = 0, option3 = 0;
  if (r.fixedWidth && r.columns > 0)
    option2 = r.columns > kMaxColumns ? kMaxColumns : r.columns;
  else if (r.rows > 0)
    option3 = r.rows < kMinRows ? kMinRows : r.rows > kMaxRows ? kMaxRows : r.rows;
  const std::shared_ptr<const Encoding> encoding = Encode(data, r.level, option2, option3);
  if (!encoding) return kPdfNotEncoded;
  const zint_symbol* s = encoding->symbol.get();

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
