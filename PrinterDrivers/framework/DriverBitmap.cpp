#include "PrinterDrivers/framework/DriverBitmap.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

int Curve(int a, int lowTop, int lowDiv, int midSpan) {
  if (a <= 64) return a * lowTop / lowDiv;
  if (a <= 250) return (a - 64) * midSpan / 186 + lowTop;
  return (a - 250) * 105 / 5 + 150;
}

bool SizesHold(const RgbImage& in, std::size_t outRowBytes) {
  return in.width >= 0 && in.rows >= 0 && in.pixels && in.stride >= static_cast<std::size_t>(in.width) * 3 &&
         outRowBytes >= (static_cast<std::size_t>(in.width) + 7) / 8;
}

const std::uint8_t* StoredRow(const RgbImage& in, int outRow) {
  return in.pixels + static_cast<std::size_t>(in.rows - 1 - outRow) * in.stride;
}

void PutBit(std::uint8_t* row, int x, bool set) {
  const auto mask = static_cast<std::uint8_t>(0x80u >> (x & 7));
  if (set)
    row[x >> 3] |= mask;
  else
    row[x >> 3] &= static_cast<std::uint8_t>(~mask);
}

// A row starts all set, so that the bits after its last pixel stay set.
void PadRow(std::uint8_t* row, std::size_t rowBytes) { std::memset(row, 0xFF, rowBytes); }

// Floyd-Steinberg error of one plane: the current row and the next, with a guard column on
// each side.
class Diffusion {
 public:
  explicit Diffusion(int width) : width_(width), cur_(width + 2), next_(width + 2) {}
  // The pixel's value with the error it received; afterwards Spread() gives the rest on.
  int Value(int x, int level) const { return level + cur_[x + 1]; }
  void Spread(int x, int error, bool lastRow) {
    cur_[x + 2] += (error * 7) >> 4;
    if (!lastRow) {
      next_[x] += (error * 3) >> 4;
      next_[x + 1] += (error * 5) >> 4;
      next_[x + 2] += error >> 4;
    }
  }
  void NextRow() {
    cur_.swap(next_);
    std::fill(next_.begin(), next_.end(), 0);
  }

 private:
  int width_;
  std::vector<int> cur_, next_;
};

// Quantises one plane's value: true (bit set, no ink) below 255; the rest is the error.
bool Quantise(int value, int* error) {
  if (value < 255) {
    *error = value;
    return true;
  }
  *error = value - 255;
  return false;
}

}  // namespace

int MapGreyLevelCurve(int a) { return Curve(a, 64, 64, 86); }
int MapGreyLevelCurveA(int a) { return Curve(a, 70, 64, 80); }
int MapGreyLevelCurveC(int a) { return Curve(a, 100, 64, 50); }

int PixelDarkness(const std::uint8_t* bgr) {
  const double luma = (0.587 * bgr[1] + 0.299 * bgr[2]) + 0.114 * bgr[0];
  return 255 - std::min(static_cast<int>(luma), 255);
}

int DitherRgbToMonochrome(const RgbImage& in, std::size_t outRowBytes, std::uint8_t* out) {
  if (!SizesHold(in, outRowBytes) || !out) return 0;
  try {
    Diffusion d(in.width);
    for (int r = 0; r < in.rows; ++r) {
      const std::uint8_t* src = StoredRow(in, r);
      std::uint8_t* dst = out + static_cast<std::size_t>(r) * outRowBytes;
      PadRow(dst, outRowBytes);
      for (int x = 0; x < in.width; ++x) {
        int error;
        const bool white = Quantise(d.Value(x, MapGreyLevelCurve(PixelDarkness(src + 3 * x))), &error);
        PutBit(dst, x, white);
        d.Spread(x, error, r + 1 == in.rows);
      }
      d.NextRow();
    }
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

int OrderedDitherThreshold(int column, int row) {
  static constexpr int f[2][2] = {{0, 2}, {3, 1}};  // f[bit of x][bit of y]
  int t = 0;
  for (int k = 0; k < 4; ++k) t += f[(column >> k) & 1][(row >> k) & 1] << (6 - 2 * k);
  return t;
}

int OrderedDitherRgbToMonochrome(const RgbImage& in, std::size_t outRowBytes, std::uint8_t* out) {
  if (!SizesHold(in, outRowBytes) || !out) return 0;
  for (int r = 0; r < in.rows; ++r) {
    const int stored = in.rows - 1 - r;
    const std::uint8_t* src = StoredRow(in, r);
    std::uint8_t* dst = out + static_cast<std::size_t>(r) * outRowBytes;
    PadRow(dst, outRowBytes);
    for (int x = 0; x < in.width; ++x)
      PutBit(dst, x, OrderedDitherThreshold(x % 16, stored % 16) >= MapGreyLevelCurve(PixelDarkness(src + 3 * x)));
  }
  return 1;
}

int SeparatePlanesDiffused(const RgbImage& in, std::size_t outRowBytes, const ColourPlanes& out) {
  if (!SizesHold(in, outRowBytes) || !out.black || !out.cyan || !out.magenta || !out.yellow) return 0;
  try {
    Diffusion dk(in.width), dc(in.width), dm(in.width), dy(in.width);
    for (int r = 0; r < in.rows; ++r) {
      const std::uint8_t* src = StoredRow(in, r);
      const std::size_t at = static_cast<std::size_t>(r) * outRowBytes;
      std::uint8_t* rows[4] = {out.black + at, out.cyan + at, out.magenta + at, out.yellow + at};
      for (auto* row : rows) PadRow(row, outRowBytes);
      const bool last = r + 1 == in.rows;
      for (int x = 0; x < in.width; ++x) {
        const int blue = src[3 * x], green = src[3 * x + 1], red = src[3 * x + 2];
        const int k = 255 - std::max({red, green, blue});
        int c = 0, m = 0, y = 0;
        if (k != 255) {
          c = (255 - red - k) * 255 / (255 - k);
          m = (255 - green - k) * 255 / (255 - k);
          y = (255 - blue - k) * 255 / (255 - k);
        }
        const int kv = dk.Value(x, MapGreyLevelCurve(k));
        int cv = dc.Value(x, MapGreyLevelCurveA(c));
        int mv = dm.Value(x, MapGreyLevelCurveA(m));
        int yv = dy.Value(x, MapGreyLevelCurveC(y));
        int ek, ec, em, ey;
        if (Quantise(kv, &ek)) {
          PutBit(rows[0], x, true);
          PutBit(rows[1], x, Quantise(cv, &ec));
          PutBit(rows[2], x, Quantise(mv, &em));
          PutBit(rows[3], x, Quantise(yv, &ey));
        } else {
          // black ink covers the colours: no colour ink, the colour values go on as error
          PutBit(rows[0], x, false);
          PutBit(rows[1], x, true);
          PutBit(rows[2], x, true);
          PutBit(rows[3], x, true);
          ec = cv, em = mv, ey = yv;
        }
        dk.Spread(x, ek, last);
        dc.Spread(x, ec, last);
        dm.Spread(x, em, last);
        dy.Spread(x, ey, last);
      }
      dk.NextRow(), dc.NextRow(), dm.NextRow(), dy.NextRow();
    }
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

int SeparatePlanesByThreshold(const RgbImage& in, std::size_t outRowBytes, const ColourPlanes& out) {
  if (!SizesHold(in, outRowBytes) || !out.black || !out.cyan || !out.magenta || !out.yellow) return 0;
  for (int r = 0; r < in.rows; ++r) {
    const std::uint8_t* src = StoredRow(in, r);
    const std::size_t at = static_cast<std::size_t>(r) * outRowBytes;
    std::uint8_t* rows[4] = {out.black + at, out.cyan + at, out.magenta + at, out.yellow + at};
    for (auto* row : rows) PadRow(row, outRowBytes);
    for (int x = 0; x < in.width; ++x) {
      const int c = MapGreyLevelCurveA(255 - src[3 * x + 2]);
      const int m = MapGreyLevelCurveA(255 - src[3 * x + 1]);
      const int y = MapGreyLevelCurveC(255 - src[3 * x]);
      if (c < 255 || m < 255 || y < 255) {
        PutBit(rows[0], x, true);
        PutBit(rows[1], x, c < 255);
        PutBit(rows[2], x, m < 255);
        PutBit(rows[3], x, y < 255);
      } else {
        PutBit(rows[0], x, false);
        PutBit(rows[1], x, true);
        PutBit(rows[2], x, true);
        PutBit(rows[3], x, true);
      }
    }
  }
  return 1;
}

namespace {
bool IsCore(const void* header) {
  DWORD size;
  std::memcpy(&size, header, sizeof size);
  return size == sizeof(BITMAPCOREHEADER);
}
}  // namespace

int DIBNumColors(const void* header) {
  int bits;
  if (IsCore(header)) {
    bits = static_cast<const BITMAPCOREHEADER*>(header)->bcBitCount;
  } else {
    const auto* h = static_cast<const BITMAPINFOHEADER*>(header);
    if (h->biClrUsed != 0) return static_cast<int>(h->biClrUsed);
    bits = h->biBitCount;
  }
  switch (bits) {
    case 1:
      return 2;
    case 4:
      return 16;
    case 8:
      return 256;
    default:
      return 0;
  }
}

int DIBPaletteSize(const void* header) {
  return DIBNumColors(header) *
         (IsCore(header) ? static_cast<int>(sizeof(RGBTRIPLE)) : static_cast<int>(sizeof(RGBQUAD)));
}

int DIBWidth(const void* header) {
  return IsCore(header) ? static_cast<const BITMAPCOREHEADER*>(header)->bcWidth
                        : static_cast<const BITMAPINFOHEADER*>(header)->biWidth;
}

int DIBHeight(const void* header) {
  return IsCore(header) ? static_cast<const BITMAPCOREHEADER*>(header)->bcHeight
                        : static_cast<const BITMAPINFOHEADER*>(header)->biHeight;
}

const std::uint8_t* DIBPixels(const void* header) {
  DWORD size;
  std::memcpy(&size, header, sizeof size);
  return static_cast<const std::uint8_t*>(header) + size + DIBPaletteSize(header);
}

plat::HGLOBAL CopyDibHandle(plat::HGLOBAL dib) {
  const std::size_t size = plat::GlobalSize(dib);
  const void* src = size ? plat::GlobalLock(dib) : nullptr;
  if (!src) return nullptr;
  plat::HGLOBAL copy = plat::GlobalFromBytes(src, size);
  plat::GlobalUnlock(dib);
  return copy;
}
