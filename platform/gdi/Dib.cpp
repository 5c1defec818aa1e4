// Device-independent bitmaps: header checks, decoding into 32-bit pixels (1, 4, 8, 16,
// 24, 32 bits, run-length coded 4 and 8 bits) and encoding rows at any depth.
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/gdi/detail/DcImpl.h"
#include "platform/ByteOrder.h"

namespace plat::gdi {

namespace {

// Converts between device-independent bitmaps and the 32-bit images that bitmaps are drawn on.
// ReadDibLayout checks a header and turns it into a DibLayout; DecodeDib and EncodeDibRows rely on
// that layout without checking it again, so it has to come first. Reading goes from layout to
// colour table to pixels, while writing picks a default table and looks up the nearest entry for
// each pixel. The functions that take handles build on these steps: some trust the size in a
// caller's header, while CreateBitmapFromPackedDib measures everything against the real size of
// its block.
constexpr long long kMaxDibPixels = 200'000'000;

// Position of the lowest set bit, for example 5 for 0x03E0. The test of m itself ends the loop for
// an empty mask, which gives 0.
int MaskShift(std::uint32_t m) {
  int s = 0;
  while (m && !(m & 1)) {
    m >>= 1;
    ++s;
  }
  return s;
}
// Counts the unbroken ones from the lowest set bit upwards and stops at the first gap: 0x03E0
// gives 5, an empty mask 0.
int MaskBits(std::uint32_t m) {
  m >>= MaskShift(m);
  int n = 0;
  while (m & 1) {
    m >>= 1;
    ++n;
  }
  return n;
}
// Extracts one channel and brings it to 0..255. Narrow fields are scaled with rounding, so a 5-bit
// 16 becomes (16 * 255 + 15) / 31 = 132 and 31 becomes 255; fields wider than 8 bits keep just
// their top 8.
int Channel(std::uint32_t v, std::uint32_t mask) {
  if (!mask) return 0;
  int bits = MaskBits(mask);
  std::uint32_t x = (v & mask) >> MaskShift(mask);
  if (bits >= 8) return int(x >> (bits - 8));
  return int((x * 255 + ((1u << bits) - 1) / 2) / ((1u << bits) - 1));
}

}  // namespace

// Fills *out only when every check has passed; after a false return it is unchanged. `avail` is
// the number of bytes readable from `header`, and the fields are read only once it is known to
// cover them.
bool ReadDibLayout(const void* header, std::size_t avail, DibLayout* out) {
  if (!header || !out || avail < 12) return false;
  auto* p = static_cast<const std::uint8_t*>(header);
  DibLayout l;
  std::uint32_t size = plat::Le32(p);
  std::uint32_t clrUsed = 0;
  std::uint32_t sizeImage = 0;
  long long h = 0;
  int planes = 0;
  // The 12-byte header stores width and height as unsigned 16-bit numbers, so such a picture
  // cannot be top-down, and its colour entries take 3 bytes.
  if (size == 12) {
    l.headerSize = 12;
    l.width = plat::Le16(p + 4);
    h = plat::Le16(p + 6);
    planes = plat::Le16(p + 8);
    l.bits = plat::Le16(p + 10);
    l.entrySize = 3;
  } else if (size >= 40 && size <= 124) {
    // The size comes from the data itself, so it is compared with `avail` before any field past
    // the first 12 bytes is read.
    if (avail < size) return false;
    l.headerSize = int(size);
    l.width = std::int32_t(plat::Le32(p + 4));
    h = std::int32_t(plat::Le32(p + 8));
    planes = plat::Le16(p + 12);
    l.bits = plat::Le16(p + 14);
    l.compression = plat::Le32(p + 16);
    sizeImage = plat::Le32(p + 20);
    clrUsed = plat::Le32(p + 32);
  } else {
    return false;
  }
  // INT32_MIN is refused because its positive counterpart does not fit the int height set below.
  if (planes != 1 || l.width <= 0 || h == 0 || h == INT32_MIN) return false;
  l.topDown = h < 0;
  l.height = int(h < 0 ? -h : h);
  // The product is formed in 64 bits, where two 31-bit factors cannot overflow; an int product
  // could wrap and slip under the limit.
  if ((long long)l.width * l.height > kMaxDibPixels) return false;
  switch (l.bits) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
      break;
    default:
      return false;
  }
  std::size_t afterHeader = std::size_t(l.headerSize);
  switch (l.compression) {
    case BI_RGB:
      if (l.bits == 16) {
        l.masks[0] = 0x7C00, l.masks[1] = 0x03E0, l.masks[2] = 0x001F;
      } else if (l.bits == 32) {
        l.masks[0] = 0xFF0000, l.masks[1] = 0xFF00, l.masks[2] = 0xFF;
      }
      break;
    case BI_BITFIELDS:
      if (l.bits != 16 && l.bits != 32) return false;
      // Both branches read the masks at offset 40. In the longer headers that lies inside the
      // header; after a 40-byte header the masks follow it, so the colour table starts 12 bytes
      // later, at 52.
      if (l.headerSize >= 52) {
        for (int i = 0; i < 3; ++i) l.masks[i] = plat::Le32(p + 40 + 4 * i);
      } else {
        if (avail < 52) return false;
        for (int i = 0; i < 3; ++i) l.masks[i] = plat::Le32(p + 40 + 4 * i);
        afterHeader += 12;
      }
      break;
    case BI_RLE8:
      // Run-length data is accepted only bottom-up, because DecodeRle starts at the last image row
      // and moves upwards.
      if (l.bits != 8 || l.topDown) return false;
      break;
    case BI_RLE4:
      if (l.bits != 4 || l.topDown) return false;
      break;
    default:
      return false;
  }
  if (clrUsed > 256) return false;
  int entries;
  if (l.bits <= 8)
    entries = clrUsed ? int(clrUsed) : (1 << l.bits);
  else
    entries = int(clrUsed);  // an optional table that the pixels do not use
  // The usable colours are capped at what a pixel can index, but the pixel offset below counts
  // every stated entry. A 4-bit picture stating 20 colours uses 16 of them, and its pixels still
  // begin after all 20.
  l.colors = l.bits <= 8 ? std::min(entries, 1 << l.bits) : 0;
  l.tableOffset = afterHeader;
  l.bitsOffset = afterHeader + std::size_t(entries) * std::size_t(l.entrySize);
  if (l.bits <= 8 && avail < l.tableOffset + std::size_t(l.colors) * std::size_t(l.entrySize)) return false;
  // Rows are padded to whole 32-bit units: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 = 3
  // units, hence 12 bytes.
  l.stride = ((std::size_t(l.width) * std::size_t(l.bits) + 31) / 32) * 4;
  // The length of run-length data cannot be worked out from the dimensions, so the header's figure
  // is taken as it stands and may be zero.
  if (l.compression == BI_RLE8 || l.compression == BI_RLE4)
    l.imageSize = sizeImage;
  else
    l.imageSize = l.stride * std::size_t(l.height);
  *out = l;
  return true;
}

namespace {

// Returns a full power-of-two table, black where the header has no entry, so that any index a
// pixel can hold is in range. With a palette the entries are 16-bit indices into it instead of
// colours, and an index past its end stays black.
std::vector<QRgb> ColorTable(const DibLayout& l, const std::uint8_t* header, const Palette* palette) {
  std::vector<QRgb> t(std::size_t(1) << std::min(l.bits, 8), qRgb(0, 0, 0));
  if (l.bits > 8) return t;
  const std::uint8_t* e = header + l.tableOffset;
  for (int i = 0; i < l.colors; ++i) {
    const std::uint8_t* q = e + std::size_t(i) * std::size_t(palette ? 2 : l.entrySize);
    if (palette) {
      std::uint16_t idx = plat::Le16(q);
      if (idx < palette->entries.size()) {
        const PALETTEENTRY& pe = palette->entries[idx];
        t[i] = qRgb(pe.peRed, pe.peGreen, pe.peBlue);
      }
    } else {
      t[i] = qRgb(q[2], q[1], q[0]);
    }
  }
  return t;
}

// Runs and deltas are clipped to the row, and decoding stops at the picture's top: a run
// never moves the position beyond the width, so no count of runs can overflow it.
bool DecodeRle(const DibLayout& l, const std::uint8_t* src, std::size_t n, const std::vector<QRgb>& table,
               QImage* img) {
  int x = 0, y = l.height - 1;  // bottom-up
  const bool four = l.compression == BI_RLE4;
  // Works as an index mask because ColorTable's size is a power of two: 16 entries give 15.
  const std::size_t mask = table.size() - 1;
  QRgb* line = reinterpret_cast<QRgb*>(img->scanLine(y));
  auto put = [&](int index) {
    if (x < l.width) line[x++] = table[std::size_t(index) & mask];
  };
  // Once y falls below 0, `line` still points at the old row; the main loop tests y before
  // anything more is written.
  auto nextRow = [&](int rows) {
    y -= rows;
    if (y >= 0) line = reinterpret_cast<QRgb*>(img->scanLine(y));
  };
  std::size_t i = 0;
  // Data that ends between two codes counts as success and leaves the remaining pixels as they
  // were filled. A delta or absolute run that is cut short fails instead.
  while (i + 1 < n && y >= 0) {
    std::uint8_t count = src[i], value = src[i + 1];
    i += 2;
    if (count > 0) {
      int take = std::min<int>(count, l.width - x);
      // A 4-bit run alternates the two halves of its byte, high half first: count 5 with value
      // 0x3A gives 3, A, 3, A, 3.
      for (int k = 0; k < take; ++k) put(four ? ((k & 1) ? (value & 0xF) : (value >> 4)) : value);
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      nextRow(1);
    } else if (value == 1) {  // end of picture
      return true;
    } else if (value == 2) {  // delta
      if (i + 1 >= n) return false;
      // A delta moves relative to the current position and keeps x when it changes rows, unlike an
      // end of line. The pixels it jumps over keep the background colour.
      x = std::min(l.width, x + src[i]);
      if (src[i + 1] > 0) nextRow(src[i + 1]);
      i += 2;
    } else {  // absolute run of `value` pixels, padded to 16 bits
      std::size_t bytes = four ? (std::size_t(value) + 1) / 2 : value;
      if (i + bytes > n) return false;
      int take = std::min<int>(value, l.width - x);
      for (int k = 0; k < take; ++k) {
        std::uint8_t b = src[i + (four ? std::size_t(k) / 2 : std::size_t(k))];
        put(four ? ((k & 1) ? (b & 0xF) : (b >> 4)) : b);
      }
      // Steps over the whole run with its padding, even when fewer pixels were drawn because of
      // clipping; otherwise leftover pixels would be read as codes. Five 4-bit pixels take 3 bytes
      // and advance 4.
      i += (bytes + 1) & ~std::size_t(1);
    }
  }
  return true;
}

}  // namespace

// Decodes into a fresh image and assigns *out only on success. The layout must come from
// ReadDibLayout, which ensures a stride above zero for the division below; `header` is needed
// again because the colour table is read from it.
bool DecodeDib(const DibLayout& l, const void* header, const void* bits, std::size_t bitsSize, QImage* out,
               const Palette* palette) {
  if (!header || !bits || !out) return false;
  auto* h = static_cast<const std::uint8_t*>(header);
  auto* src = static_cast<const std::uint8_t*>(bits);
  QImage img(l.width, l.height, QImage::Format_RGB32);
  if (img.isNull()) return false;
  std::vector<QRgb> table = ColorTable(l, h, palette);
  if (l.compression == BI_RLE8 || l.compression == BI_RLE4) {
    // Run-length data may leave pixels unmentioned, after an early end of line or a delta, so the
    // image first gets colour 0 throughout.
    img.fill(table[0]);
    // The smaller of the real size and the header's size limits the decoder; when the header
    // states zero, the real size alone does.
    if (!DecodeRle(l, src, std::min(bitsSize, l.imageSize ? l.imageSize : bitsSize), table, &img)) return false;
    *out = img;
    return true;
  }
  // Dividing the size, rather than multiplying stride by height, keeps the test free of overflow.
  if (bitsSize / l.stride < std::size_t(l.height)) return false;
  for (int r = 0; r < l.height; ++r) {
    const std::uint8_t* row = src + std::size_t(r) * l.stride;
    // Image rows run from the top, so row 0 of a bottom-up picture lands on the last scan line.
    auto* d = reinterpret_cast<QRgb*>(img.scanLine(l.topDown ? r : l.height - 1 - r));
    for (int x = 0; x < l.width; ++x) {
      switch (l.bits) {
        case 1:
          // The leftmost pixel sits in the highest bit: pixel 10 is in byte 1, shifted down by 7 -
          // 2 = 5.
          d[x] = table[(row[x >> 3] >> (7 - (x & 7))) & 1];
          break;
        case 4:
          d[x] = table[(x & 1) ? (row[x >> 1] & 0xF) : (row[x >> 1] >> 4)];
          break;
        case 8:
          d[x] = table[row[x]];
          break;
        case 16: {
          std::uint32_t v = plat::Le16(row + 2 * x);
          d[x] = qRgb(Channel(v, l.masks[0]), Channel(v, l.masks[1]), Channel(v, l.masks[2]));
          break;
        }
        case 24:
          d[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
          break;
        case 32: {
          std::uint32_t v = plat::Le32(row + 4 * x);
          d[x] = qRgb(Channel(v, l.masks[0]), Channel(v, l.masks[1]), Channel(v, l.masks[2]));
          break;
        }
      }
    }
  }
  *out = img;
  return true;
}

// Builds the table that GetDIBits both hands out and encodes against. Depths other than 1, 4 and 8
// get an empty table, since their pixels hold colours directly.
std::vector<RGBQUAD> DefaultColorTable(int bits, const Palette* selected) {
  std::vector<RGBQUAD> t;
  auto add = [&](int r, int g, int b) { t.push_back(RGBQUAD{BYTE(b), BYTE(g), BYTE(r), 0}); };
  if (bits == 1) {
    add(0, 0, 0);
    add(255, 255, 255);
  } else if (bits == 4) {
    static const int vga[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                   {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                   {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                   {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    for (auto& c : vga) add(c[0], c[1], c[2]);
  } else if (bits == 8) {
    // A selected palette that is not a stock one replaces the default colours. It is cut or padded
    // with black to exactly 256 entries, the count an 8-bit header without a stated number
    // implies.
    if (selected && !selected->stock && !selected->entries.empty()) {
      for (std::size_t i = 0; i < 256; ++i) {
        if (i < selected->entries.size())
          add(selected->entries[i].peRed, selected->entries[i].peGreen, selected->entries[i].peBlue);
        else
          add(0, 0, 0);
      }
    } else {
      // Static colours at both ends, a colour cube and a grey ramp between them.
      static const int lo[10][3] = {{0, 0, 0},     {128, 0, 0},   {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
                                    {128, 0, 128}, {0, 128, 128}, {192, 192, 192}, {192, 220, 192}, {166, 202, 240}};
      static const int hi[10][3] = {{255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},   {0, 255, 0},
                                    {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255}, {255, 255, 255}};
      for (auto& c : lo) add(c[0], c[1], c[2]);
      // Red varies fastest, in steps of 51 from 0 to 255. The cube's 216 colours, the 20 greys and
      // the 10 fixed colours at each end make 256.
      for (int b = 0; b < 6; ++b)
        for (int g = 0; g < 6; ++g)
          for (int r = 0; r < 6; ++r) add(r * 51, g * 51, b * 51);
      for (int i = 1; i <= 20; ++i) add(i * 12, i * 12, i * 12);
      for (auto& c : hi) add(c[0], c[1], c[2]);
    }
  }
  return t;
}

namespace {

// Finds the table index for a colour and remembers each answer, so a repeated colour costs one
// lookup instead of a scan. It keeps a reference to the table, which must outlive it and stay
// unchanged.
class Nearest {
 public:
  explicit Nearest(const std::vector<RGBQUAD>& t) : t_(t) {
    for (std::size_t i = 0; i < t.size(); ++i) {
      std::uint32_t key = (std::uint32_t(t[i].rgbRed) << 16) | (std::uint32_t(t[i].rgbGreen) << 8) | t[i].rgbBlue;
      // emplace leaves an existing key alone, so of duplicate colours the lowest index wins: black
      // in the default 8-bit table gives 0, not the cube's 10.
      exact_.emplace(key, int(i));
    }
  }
  int operator()(QRgb c) {
    // Drops the alpha byte, which the table keys do not have; with it no exact match would be
    // found.
    std::uint32_t key = c & 0xFFFFFF;
    if (auto it = exact_.find(key); it != exact_.end()) return it->second;
    int best = 0;
    long bestD = -1;
    for (std::size_t i = 0; i < t_.size(); ++i) {
      long dr = long(qRed(c)) - t_[i].rgbRed, dg = long(qGreen(c)) - t_[i].rgbGreen,
           db = long(qBlue(c)) - t_[i].rgbBlue;
      long d = dr * dr + dg * dg + db * db;
      // The strict comparison keeps the first of equally distant entries. With an empty table the
      // loop does not run and the index is 0.
      if (bestD < 0 || d < bestD) bestD = d, best = int(i);
    }
    exact_.emplace(key, best);
    return best;
  }

 private:
  const std::vector<RGBQUAD>& t_;
  std::unordered_map<std::uint32_t, int> exact_;
};

}  // namespace

namespace {
// A colour in the bit fields of 16- and 32-bit pixels: each channel's high bits.
std::uint32_t PackChannel(int value, std::uint32_t mask) {
  const int bits = MaskBits(mask);
  if (bits == 0) return 0;
  // Narrow fields truncate, whereas Channel rounds when it reads them back, so a round trip may
  // shift a value: 200 in 5 bits is stored as 25 and read as 206.
  const std::uint32_t v = bits >= 8 ? std::uint32_t(value) << (bits - 8) : std::uint32_t(value) >> (8 - bits);
  return (v << MaskShift(mask)) & mask;
}
std::uint32_t Pack(QRgb c, const std::uint32_t (&masks)[3]) {
  return PackChannel(qRed(c), masks[0]) | PackChannel(qGreen(c), masks[1]) | PackChannel(qBlue(c), masks[2]);
}
}  // namespace

std::uint32_t PackDibColour(int red, int green, int blue, const std::uint32_t (&masks)[3]) {
  return Pack(qRgb(red, green, blue), masks);
}

// Writes `lines` rows beginning with DIB row `start`, which goes to the very beginning of `out`;
// the buffer needs lines * stride bytes. Rows are counted in the order of the layout, so row 0 of
// a bottom-up picture is the image's last.
void EncodeDibRows(const QImage& img, const DibLayout& l, const std::vector<RGBQUAD>& table, int start, int lines,
                   std::uint8_t* out) {
  Nearest nearest(table);
  for (int k = 0; k < lines; ++k) {
    int dibRow = start + k;
    int y = l.topDown ? dibRow : l.height - 1 - dibRow;
    std::uint8_t* d = out + std::size_t(k) * l.stride;
    // The 1- and 4-bit cases combine pixels into the bytes with OR and need zeros to start from.
    // Padding and any part outside the image also stay zero this way.
    std::memset(d, 0, l.stride);
    if (y < 0 || y >= img.height()) continue;
    auto* s = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    int w = std::min(l.width, img.width());
    for (int x = 0; x < w; ++x) {
      QRgb c = s[x];
      switch (l.bits) {
        case 1:
          if (nearest(c)) d[x >> 3] |= std::uint8_t(0x80 >> (x & 7));
          break;
        case 4:
          d[x >> 1] |= std::uint8_t((x & 1) ? nearest(c) : (nearest(c) << 4));
          break;
        case 8:
          d[x] = std::uint8_t(nearest(c));
          break;
        case 16: {
          const std::uint32_t v = Pack(c, l.masks);
          d[2 * x] = std::uint8_t(v & 0xFF);
          d[2 * x + 1] = std::uint8_t(v >> 8);
          break;
        }
        case 24:
          d[3 * x] = std::uint8_t(qBlue(c));
          d[3 * x + 1] = std::uint8_t(qGreen(c));
          d[3 * x + 2] = std::uint8_t(qRed(c));
          break;
        case 32: {
          const std::uint32_t v = Pack(c, l.masks);
          for (int b = 0; b < 4; ++b) d[4 * x + b] = std::uint8_t(v >> (8 * b));
          break;
        }
      }
    }
  }
}

}  // namespace plat::gdi

using namespace plat::gdi;

namespace plat::gdi {
// The header a caller handed over, with the colour table after it. Only headers the
// caller built are read here, so its size alone bounds the table.
bool CallerDibLayout(const void* info, DibLayout* l) {
  if (!info) return false;
  auto* p = static_cast<const std::uint8_t*>(info);
  std::uint32_t size = plat::Le32(p);
  // Allows for a full 256-entry table, plus 12 bytes for the three masks that may follow a longer
  // header.
  std::size_t avail = size == 12 ? 12 + 256 * 3 : std::size_t(size) + 12 + 256 * 4;
  return ReadDibLayout(info, avail, l);
}
}  // namespace plat::gdi

namespace {

// Keeps a monochrome bitmap black and white.
void SnapMono(QImage* img) {
  for (int y = 0; y < img->height(); ++y) {
    auto* s = reinterpret_cast<QRgb*>(img->scanLine(y));
    for (int x = 0; x < img->width(); ++x) s[x] = ToRgb(ToMono(FromRgb(s[x])));
  }
}

}  // namespace

// Works in three ways. A bit count of 0 asks for the bitmap's own format; null `bits` fills in the
// header and colour table and returns 1; otherwise rows are written too and their number is
// returned. The caller's header is overwritten with the bitmap's dimensions in each of them.
int GetDIBits(HDC dcArg, HBITMAP bmpArg, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage) {
  Held<DeviceContext> dc(dcArg);
  Held<Bitmap> bmp(bmpArg);
  if (!dc || !bmp || !info || usage != DIB_RGB_COLORS) return 0;
  SurfaceUse use(bmp, false);
  BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < 40 || h.biSize > 124) return 0;
  if (h.biBitCount == 0) {
    // Only the bitmap's own format is asked for.
    h.biWidth = bmp->width;
    h.biHeight = bmp->height;
    h.biPlanes = 1;
    h.biBitCount = WORD(bmp->bitsPixel == 1 ? 1 : 32);
    h.biCompression = BI_RGB;
    h.biSizeImage = DWORD(((std::size_t(bmp->width) * h.biBitCount + 31) / 32) * 4 * std::size_t(bmp->height));
    return bits ? 0 : 1;
  }
  if (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS) return 0;
  // Only the sign of the caller's height counts: it chooses the row order, while the size comes
  // from the bitmap.
  LONG height = h.biHeight < 0 ? -bmp->height : bmp->height;
  h.biWidth = bmp->width;
  h.biHeight = height;
  h.biPlanes = 1;
  // Bit fields are accepted as a request but answered as BI_RGB. This must precede
  // CallerDibLayout, which then sets the standard masks, such as 0x7C00, 0x03E0 and 0x001F for 16
  // bits.
  if (h.biCompression == BI_BITFIELDS) h.biCompression = BI_RGB;
  DibLayout l;
  if (!CallerDibLayout(info, &l)) return 0;
  std::vector<RGBQUAD> table = DefaultColorTable(l.bits, dc->st.palette);
  h.biSizeImage = DWORD(l.imageSize);
  h.biClrUsed = 0;
  // The caller must have room for the whole table, 256 entries at 8 bits, even when asking for no
  // pixels.
  if (!table.empty()) std::memcpy(info->bmiColors, table.data(), table.size() * sizeof(RGBQUAD));
  if (!bits) return 1;
  // Also keeps the unsigned subtraction below from wrapping. With height 10 and start 8, a request
  // for 5 rows yields 2.
  if (start >= UINT(l.height)) return 0;
  int n = int(std::min<UINT>(lines, UINT(l.height) - start));
  EncodeDibRows(bmp->data->img, l, table, int(start), n, static_cast<std::uint8_t*>(bits));
  return n;
}

// `bits` points at DIB row `start`, not at row 0. The context may be null, as it only supplies a
// palette. Run-length data is refused because its rows have no fixed length from which a band
// could be cut.
int SetDIBits(HDC dcArg, HBITMAP bmpArg, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
  Held<DeviceContext> dc(dcArg);
  Held<Bitmap> bmp(bmpArg);
  if (!bmp || !bits || !info) return 0;
  SurfaceUse use(bmp, true);
  DibLayout l;
  if (!CallerDibLayout(info, &l) || l.compression == BI_RLE4 || l.compression == BI_RLE8) return 0;
  if (start >= UINT(l.height)) return 0;
  int n = int(std::min<UINT>(lines, UINT(l.height) - start));
  // Decode the given rows as a picture of n rows and place them.
  DibLayout part = l;
  // With the height reduced to n, DecodeDib asks for just n rows of data and returns an image of
  // that height.
  part.height = n;
  QImage img;
  const Palette* pal = usage == DIB_PAL_COLORS && dc ? dc->st.palette : nullptr;
  if (!DecodeDib(part, info, bits, l.stride * std::size_t(n), &img, pal)) return 0;
  if (bmp->bitsPixel == 1) SnapMono(&img);
  QImage& dst = bmp->data->img;
  for (int k = 0; k < n; ++k) {
    int dibRow = int(start) + k;
    // y is the row in the bitmap and sy the row in the decoded band. For a bottom-up picture of
    // height 10 with start 2 and 3 rows, k = 0 gives y = 7 and sy = 2.
    int y = l.topDown ? dibRow : l.height - 1 - dibRow;
    int sy = l.topDown ? k : n - 1 - k;
    if (y < 0 || y >= dst.height()) continue;
    std::memcpy(dst.scanLine(y), img.constScanLine(sy), std::size_t(std::min(dst.width(), img.width())) * 4);
  }
  return n;
}

// `header` determines the size of the new bitmap, while `info` describes the pixels and is used
// only with CBM_INIT.
HBITMAP CreateDIBitmap(HDC dcArg, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage) {
  Held<DeviceContext> dc(dcArg);
  if (!dc || !header) return nullptr;
  DibLayout hl;
  if (!CallerDibLayout(header, &hl)) return nullptr;
  // A memory context makes monochrome bitmaps unless a colour bitmap is selected.
  HBITMAP b = NewBitmap(hl.width, hl.height, dc->SurfaceIsMono() ? 1 : 32);
  if (!b) return nullptr;
  if ((init & CBM_INIT) && bits && info) {
    DibLayout l;
    QImage img;
    const Palette* pal = usage == DIB_PAL_COLORS ? dc->st.palette : nullptr;
    if (!CallerDibLayout(info, &l) || !DecodeDib(l, info, bits, l.imageSize, &img, pal)) {
      // The bitmap already exists at this point, so a failed decode has to delete it or the handle
      // would leak.
      DeleteObject(b);
      return nullptr;
    }
    if (b->bitsPixel == 1) SnapMono(&img);
    // Nothing is scaled: the pixels are taken only if both headers agree on the size, otherwise
    // the bitmap stays as it was created.
    if (img.size() == b->data->img.size()) b->data->img = img;
  }
  return b;
}

namespace plat::gdi {

// Returns 0 for arguments out of range, which no valid row can yield. Ten pixels at 1 bit give 4
// bytes.
std::size_t DibStride(long long width, int bits) {
  if (width <= 0 || bits <= 0 || bits > 32 || width > 0x7FFFFFFF) return 0;
  return ((std::size_t(width) * std::size_t(bits) + 31) / 32) * 4;
}

HBITMAP CreateBitmapFromPackedDib(HDC dcArg, const void* dib, std::size_t size) {
  Held<DeviceContext> dc(dcArg);
  DibLayout l;
  if (!dc || !dib || !ReadDibLayout(dib, size, &l)) return nullptr;
  // Must come before the subtraction, which is unsigned and would wrap to a huge size.
  if (l.bitsOffset > size) return nullptr;
  std::size_t avail = size - l.bitsOffset;
  // Run-length data may be shorter than its header says and is clipped to what is there;
  // uncompressed pixels must be complete.
  std::size_t need = l.compression == BI_RLE4 || l.compression == BI_RLE8 ? std::min(l.imageSize, avail) : l.imageSize;
  if (need > avail) return nullptr;
  QImage img;
  const auto* p = static_cast<const std::uint8_t*>(dib);
  if (!DecodeDib(l, dib, p + l.bitsOffset, need, &img)) return nullptr;
  HBITMAP b = NewBitmap(l.width, l.height, dc->SurfaceIsMono() ? 1 : 32);
  if (!b) return nullptr;
  if (b->bitsPixel == 1) SnapMono(&img);
  b->data->img = img;
  return b;
}

// Calls GetDIBits twice: first without a buffer, to learn the image size and fill the colour
// table, then to write the rows behind the space kept for header and table. An empty vector means
// failure.
std::vector<std::uint8_t> PackedDibFromBitmap(HDC dcArg, HBITMAP bmpArg, int bits) {
  Held<DeviceContext> dc(dcArg);
  Held<Bitmap> bmp(bmpArg);
  std::vector<std::uint8_t> out;
  if (!dc || !bmp) return out;
  BITMAPINFO256 bi{};
  bi.bmiHeader.biSize = 40;
  bi.bmiHeader.biWidth = bmp->width;
  bi.bmiHeader.biHeight = bmp->height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = WORD(bits);
  auto* info = reinterpret_cast<BITMAPINFO*>(&bi);
  if (!GetDIBits(dc, bmp, 0, UINT(bmp->height), nullptr, info, DIB_RGB_COLORS)) return out;
  // Matches the full table of DefaultColorTable; at 4 bits it takes 64 bytes, so the pixels start
  // at 104.
  std::size_t table = bits <= 8 ? (std::size_t(1) << bits) * 4 : 0;
  out.resize(40 + table + bi.bmiHeader.biSizeImage);
  if (GetDIBits(dc, bmp, 0, UINT(bmp->height), out.data() + 40 + table, info, DIB_RGB_COLORS) != bmp->height) {
    out.clear();
    return out;
  }
  // Copied last, because the calls above fill in the image size and the colours, which follow the
  // 40-byte header directly.
  std::memcpy(out.data(), &bi, 40 + table);
  return out;
}

}  // namespace plat::gdi
