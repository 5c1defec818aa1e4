// Bounds on the pictures a file may declare, checked before anything is allocated for them.
#include <atomic>
#include <cstring>

#include "engine/core/graphics/GraphReaders.h"
#include "platform/ByteOrder.h"

namespace graphics {

namespace {

std::atomic<unsigned long long> g_pixelLimit{kDefaultPicturePixelLimit};

using u64 = unsigned long long;

// Every 8 x 8 block of the first component costs at least one bit of Huffman code (its DC
// difference, even in a progressive first scan). Arithmetic coding has no such floor.
bool JpegAllowed(const std::uint8_t* d, std::size_t n) {
  std::size_t i = 2;
  while (i + 4 <= n) {
    if (d[i] != 0xFF) return true;  // not a marker where one must be: the decoder refuses it
    std::uint8_t m = d[i + 1];
    if (m == 0xFF) {
      ++i;
      continue;
    }
    if (m == 0xD8 || (m >= 0xD0 && m <= 0xD7) || m == 0x01) {
      i += 2;
      continue;
    }
    std::size_t len = plat::Be16(d + i + 2);
    bool sof = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
    if (sof) {
      if (i + 9 > n || len < 8) return true;
      u64 h = plat::Be16(d + i + 5), w = plat::Be16(d + i + 7);
      if (w == 0) return false;
      if (h == 0) return true;  // the height comes later (DNL): the pixel limit decides
      if (!PixelsAllowed((long long)w, (long long)h)) return false;
      bool arithmetic = m >= 0xC9;
      u64 blocks = ((w + 7) / 8) * ((h + 7) / 8);
      return arithmetic || u64(n) * 8 >= blocks;
    }
    if (m == 0xDA) return true;  // scan data before any frame header
    i += 2 + len;
  }
  return true;
}

// Deflate turns at most 258 bytes into 2 bits: no stream is denser than 1032 to 1.
bool PngAllowed(const std::uint8_t* d, std::size_t n) {
  if (n < 26) return true;
  u64 w = plat::Be32(d + 16), h = plat::Be32(d + 20);
  int depth = d[24], type = d[25];
  int channels = type == 2 ? 3 : type == 4 ? 2 : type == 6 ? 4 : 1;
  if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return false;
  if (!PixelsAllowed((long long)w, (long long)h)) return false;
  u64 raw = h * (1 + (w * u64(depth) * u64(channels) + 7) / 8);
  return u64(n) * 1032 >= raw;
}

// Uncompressed rows must all be there; run-length rows may skip to the end.
bool BmpAllowed(const std::uint8_t* d, std::size_t n) {
  if (n < 30) return true;
  std::uint32_t offset = plat::Le32(d + 10), header = plat::Le32(d + 14);
  long long w, h;
  int bits;
  std::uint32_t compression = 0;
  if (header == 12) {
    w = plat::Le16(d + 18);
    h = plat::Le16(d + 20);
    bits = plat::Le16(d + 24);
  } else if (header >= 40 && n >= 14 + 40) {
    w = std::int32_t(plat::Le32(d + 18));
    h = std::int32_t(plat::Le32(d + 22));
    bits = plat::Le16(d + 28);
    compression = plat::Le32(d + 30);
  } else {
    return true;
  }
  if (h < 0) h = -h;
  if (!PixelsAllowed(w, h)) return false;
  if (compression != 0 && compression != 3) return true;
  u64 stride = ((u64(w) * u64(bits) + 31) / 32) * 4;
  return offset <= n && u64(n - offset) >= stride * u64(h);
}

}  // namespace

void SetPicturePixelLimit(unsigned long long pixels) {
  g_pixelLimit.store(pixels ? pixels : kDefaultPicturePixelLimit);
}

unsigned long long PicturePixelLimit() { return g_pixelLimit.load(); }

bool PixelsAllowed(long long width, long long height) {
  if (width <= 0 || height <= 0) return false;
  return u64(width) <= PicturePixelLimit() / u64(height);
}

bool PcxDataCanCover(std::size_t size, std::size_t lineBytes, long long height) {
  // A run codes at most 63 bytes in one byte pair, and never reaches into the next line.
  if (size < 128) return false;
  u64 r = u64(lineBytes) % 63;
  u64 perLine = u64(lineBytes) / 63 * 2 + (r == 0 ? 0 : r == 1 ? 1 : 2);
  return u64(size - 128) >= perLine * u64(height);
}

bool DeclaredSizeAllowed(const std::uint8_t* d, std::size_t n) {
  if (!d || n < 4) return true;
  if (d[0] == 0xFF && d[1] == 0xD8) return JpegAllowed(d, n);
  if (std::memcmp(d, "\x89PNG", 4) == 0) return PngAllowed(d, n);
  if (d[0] == 'B' && d[1] == 'M') return BmpAllowed(d, n);
  return true;
}

}  // namespace graphics
