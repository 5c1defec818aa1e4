// Older monochrome and paint formats: the engine's raw bitmap ("BM", "BC"), Microsoft Paint
// (MSP) and PCX. Each works on the file's bytes with its own decoder state, so several
// files can be read at once on different threads.
#include <cstring>
#include <vector>

#include "engine/core/graphics/GraphReaders.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"
#include "platform/ByteOrder.h"

namespace graphics {

namespace {

constexpr std::size_t kRawLimit = 58000;  // bytes of rows read at most

// A monochrome bitmap from rows of `rowBytes` (1 bit per pixel, most significant first).
HBITMAP MonoFromRows(int width, int height, const std::vector<std::uint8_t>& rows, std::size_t rowBytes) {
  HBITMAP b = CreateBitmap(width, height, 1, 1, nullptr);
  if (!b) return nullptr;
  BITMAP bm;
  GetObject(b, sizeof bm, &bm);
  std::size_t ddb = std::size_t(bm.bmWidthBytes);
  std::vector<std::uint8_t> bits(ddb * std::size_t(height), 0xFF);
  for (int y = 0; y < height; ++y)
    std::memcpy(bits.data() + std::size_t(y) * ddb, rows.data() + std::size_t(y) * rowBytes, std::min(ddb, rowBytes));
  SetBitmapBits(b, DWORD(bits.size()), bits.data());
  return b;
}

// Reads bytes one at a time, through a run-length code where the format has one.
struct ByteSource {
  const std::uint8_t* p;
  std::size_t size;
  std::size_t pos;
  bool Next(std::uint8_t* out) {
    if (pos >= size) return false;
    *out = p[pos++];
    return true;
  }
};

}  // namespace

HBITMAP ReadRawMono(const std::uint8_t* data, std::size_t size) {
  if (!data || size < 146 || data[0] != 'B' || (data[1] != 'M' && data[1] != 'C')) return nullptr;
  std::uint32_t w = plat::Le32(data + 18), h = plat::Le32(data + 22);
  if (w == 0 || h == 0 || w > 0x7FFFFFF0u) return nullptr;
  std::size_t rowBytes = ((std::size_t(w) + 31) / 32) * 4;
  if (rowBytes > kRawLimit || !PixelsAllowed(w, std::min<std::size_t>(h, kRawLimit / rowBytes))) return nullptr;
  std::size_t rows = std::min<std::size_t>(h, kRawLimit / rowBytes);
  std::vector<std::uint8_t> bits(rowBytes * rows, 0xFF);
  ByteSource src{data, size, 146};
  bool coded = data[1] == 'C';
  int repeat = 0;
  std::uint8_t value = 0;
  // Rows come bottom row first and fill the picture upward; a short row ends the reading.
  for (std::size_t r = 0; r < rows; ++r) {
    std::uint8_t* row = bits.data() + (rows - 1 - r) * rowBytes;
    for (std::size_t i = 0; i < rowBytes; ++i) {
      std::uint8_t b;
      if (coded) {
        if (repeat == 0) {
          if (!src.Next(&b)) return MonoFromRows(int(w), int(rows), bits, rowBytes);
          if (b == 246) {
            std::uint8_t count;
            if (!src.Next(&count) || !src.Next(&value)) return MonoFromRows(int(w), int(rows), bits, rowBytes);
            repeat = count == 0 ? 256 : count;
          } else {
            row[i] = b;
            continue;
          }
        }
        row[i] = value;
        --repeat;  // runs may go on into the next row
      } else {
        if (!src.Next(&b)) return MonoFromRows(int(w), int(rows), bits, rowBytes);
        row[i] = b;
      }
    }
  }
  return MonoFromRows(int(w), int(rows), bits, rowBytes);
}

HBITMAP ReadMsp(const std::uint8_t* data, std::size_t size) {
  if (!data || size < 32) return nullptr;
  std::uint16_t key1 = plat::Le16(data), key2 = plat::Le16(data + 2), w = plat::Le16(data + 4),
                h = plat::Le16(data + 6);
  bool v1 = key1 == 0x6144 && key2 == 0x4D6E;
  bool v2 = key1 == 0x694C || key2 == 0x536E;
  if ((!v1 && !v2) || w == 0 || h == 0) return nullptr;
  std::size_t rowBytes = w / 8;
  if (rowBytes == 0) return nullptr;
  std::size_t rows = std::min<std::size_t>(h, kRawLimit / rowBytes);
  if (rows == 0) return nullptr;
  std::vector<std::uint8_t> bits(rowBytes * rows, 0xFF);
  if (v1) {
    if (size - 32 < bits.size()) return nullptr;
    std::memcpy(bits.data(), data + 32, bits.size());
    return MonoFromRows(w, int(rows), bits, rowBytes);
  }
  std::size_t mapBytes = std::size_t(h) * 2;
  if (size - 32 < mapBytes) return nullptr;
  ByteSource src{data, size, 32 + mapBytes};
  int repeat = 0;
  int literal = 0;
  std::uint8_t value = 0;
  for (std::size_t r = 0; r < rows; ++r) {
    std::uint8_t* row = bits.data() + r * rowBytes;
    if (plat::Le16(data + 32 + r * 2) == 0) continue;  // an empty row is white
    for (std::size_t i = 0; i < rowBytes; ++i) {
      std::uint8_t b;
      if (literal > 0) {
        if (!src.Next(&b)) return MonoFromRows(w, int(rows), bits, rowBytes);
        row[i] = b;
        --literal;
        continue;
      }
      if (repeat > 0) {
        row[i] = value;
        --repeat;
        continue;
      }
      if (!src.Next(&b)) return MonoFromRows(w, int(rows), bits, rowBytes);
      if (b != 0) {
        literal = b;
      } else {
        std::uint8_t count;
        if (!src.Next(&count) || !src.Next(&value)) return MonoFromRows(w, int(rows), bits, rowBytes);
        repeat = count;
      }
      --i;  // the byte is produced on the next turn
    }
  }
  return MonoFromRows(w, int(rows), bits, rowBytes);
}

// ---- PCX ----

namespace {

// The fixed palette of version-3 files: the sixteen standard EGA colours.
const std::uint8_t kEga[16][3] = {{0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                                  {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
                                  {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                                  {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};

}  // namespace

HBITMAP ReadPcx(const std::uint8_t* data, std::size_t size) {
  if (!data || size < 128 || data[0] != 10 || data[2] != 1) return nullptr;
  const int version = data[1], bpp = data[3], planes = data[65];
  const int xmin = plat::Le16(data + 4), ymin = plat::Le16(data + 6), xmax = plat::Le16(data + 8),
            ymax = plat::Le16(data + 10);
  const std::size_t bpl = plat::Le16(data + 66);
  // One-bit planes stack to four at most: more would be read as a deeper picture the
  // line does not hold.
  if (xmax < xmin || ymax < ymin || bpl == 0 || planes == 0 || (bpp == 1 && planes > 4)) return nullptr;
  const int width = xmax - xmin + 1, height = ymax - ymin + 1;
  int depth = (bpp == 8 && planes == 3) ? 24 : (bpp == 1 ? planes : bpp);
  if (depth != 1 && depth != 4 && depth != 8 && depth != 24 && !(bpp == 1 && depth >= 2 && depth <= 4)) return nullptr;
  // Each plane's line must hold the picture's width.
  std::size_t need = bpp == 1   ? (std::size_t(width) + 7) / 8
                     : bpp == 4 ? (std::size_t(width) + 1) / 2
                                : std::size_t(width);
  if (bpl < need || (bpp == 4 && planes != 1) || (bpp == 8 && planes != 1 && planes != 3)) return nullptr;
  // Palette.
  std::uint8_t pal[256][3] = {};
  if (depth == 1) {
    pal[1][0] = pal[1][1] = pal[1][2] = 255;
  } else if (depth == 8 && version > 4) {
    if (size < 128 + 769) return nullptr;
    if (data[size - 769] == 12)
      std::memcpy(pal, data + size - 768, 768);
    else
      std::memcpy(pal, data + 16, 48);
  } else if (version == 3) {
    std::memcpy(pal, kEga, sizeof kEga);
  } else {
    std::memcpy(pal, data + 16, 48);
  }
  std::size_t lineBytes = depth == 24                  ? 3 * bpl
                          : (depth >= 2 && depth <= 4) ? (bpp == 4 && planes == 1 ? bpl : std::size_t(depth) * bpl)
                                                       : bpl;
  std::size_t rowBytes = depth == 1   ? (std::size_t(width) + 7) / 8
                         : depth <= 4 ? ((std::size_t(width) + 7) / 8) * 4
                         : depth <= 8 ? std::size_t(width)
                                      : 3 * std::size_t(width);
  std::size_t stride = (rowBytes + 3) & ~std::size_t(3);
  if (!PixelsAllowed(width, height) || !PcxDataCanCover(size, lineBytes, height)) return nullptr;
  std::size_t table = depth <= 8 ? 256 * 4 : 0;
  std::vector<std::uint8_t> dib(40 + table + stride * std::size_t(height), 0);
  BITMAPINFOHEADER bih{
      40, width, height, 1, WORD(depth), BI_RGB, DWORD(stride * std::size_t(height)), 0, 0, DWORD(depth <= 8 ? 256 : 0),
      0};
  std::memcpy(dib.data(), &bih, 40);
  for (std::size_t i = 0; i < table / 4; ++i) {
    dib[40 + i * 4] = pal[i][2], dib[41 + i * 4] = pal[i][1], dib[42 + i * 4] = pal[i][0];
  }
  std::uint8_t* pixels = dib.data() + 40 + table;
  std::vector<std::uint8_t> line(lineBytes);
  ByteSource src{data, size, 128};
  for (int i = 0; i < height; ++i) {
    // Decode exactly one line; a run past its end, or the end of the data, whitens it.
    std::size_t n = 0;
    bool bad = false;
    while (n < lineBytes) {
      std::uint8_t b;
      if (!src.Next(&b)) {
        bad = true;
        break;
      }
      std::size_t count = 1;
      if (b >= 192) {
        count = b & 63;
        if (!src.Next(&b)) {
          bad = true;
          break;
        }
      }
      if (n + count > lineBytes) {
        bad = true;
        break;
      }
      std::memset(line.data() + n, b, count);
      n += count;
    }
    std::uint8_t* row = pixels + std::size_t(height - 1 - i) * stride;
    if (bad) {
      // A whitened line; once the data has ended, so is every line after it.
      std::memset(row, 0xFF, rowBytes);
      if (src.pos >= src.size)
        for (int k = i + 1; k < height; ++k) std::memset(pixels + std::size_t(height - 1 - k) * stride, 0xFF, rowBytes);
      if (src.pos >= src.size) break;
      continue;
    }
    if (depth == 24) {
      for (int x = 0; x < width; ++x) {
        row[3 * x] = line[2 * bpl + std::size_t(x)];
        row[3 * x + 1] = line[bpl + std::size_t(x)];
        row[3 * x + 2] = line[std::size_t(x)];
      }
    } else if (depth >= 2 && depth <= 4 && !(bpp == 4 && planes == 1)) {
      for (int x = 0; x < width; ++x) {
        int v = 0;
        for (int k = 0; k < depth; ++k)
          v |= ((line[std::size_t(k) * bpl + std::size_t(x / 8)] >> (7 - x % 8)) & 1) << k;
        row[x / 2] |= std::uint8_t((x & 1) ? v : (v << 4));
      }
    } else {
      std::memcpy(row, line.data(), std::min(rowBytes, lineBytes));
    }
  }
  if (depth == 2 || depth == 3) return nullptr;  // no bitmap has such a depth
  HDC screen = GetDC(nullptr);
  const plat::gdi::OwnedDC memory(depth == 1 ? CreateCompatibleDC(screen) : nullptr);
  HBITMAP b = plat::gdi::CreateBitmapFromPackedDib(memory ? memory.get() : screen, dib.data(), dib.size());
  ReleaseDC(nullptr, screen);
  return b;
}

}  // namespace graphics
