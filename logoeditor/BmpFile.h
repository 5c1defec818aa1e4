// Windows bitmap files: the editor's writer (a 14-byte file header, the 40-byte info header
// and always two colour entries, so the pixels start at offset 62) and a reader that checks
// every header field against the bytes it has before decoding a pixel.
#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace logo {

// A bitmap as written: rows bottom-up, each padded to 4 bytes.
struct BmpPicture {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 32;
  // Two entries of blue, green, red, 0 (black and white for 1 bit, zeros for 16 bits and up).
  std::uint8_t colours[2][4]{};
  std::vector<std::uint8_t> rows;
};

// Bytes of a row of `width` pixels at `bits` per pixel, padded to 32 bits.
std::size_t BmpStride(int width, int bits);
// The header depth for a device depth: 1, 4, 8, 16, 24 or 32.
int BmpDepthClass(int bits);

// The whole file; `rows` must hold stride x height bytes.
std::vector<std::uint8_t> EncodeBmp(const BmpPicture& picture);
// The file written and flushed; false with `error` set when any step fails (a partly written
// file is removed).
bool WriteBmpFile(const std::filesystem::path& path, const BmpPicture& picture, std::string& error);

// A decoded bitmap: top-down 0x00RRGGBB pixels.
struct BmpImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// Uncompressed 1, 4, 8, 16, 24 and 32-bit bitmaps, bit fields included; anything else, or a
// header that does not fit the bytes, gives false with a message naming the fault.
bool DecodeBmp(std::span<const std::uint8_t> bytes, BmpImage& image, std::string& error);
bool ReadBmpFile(const std::filesystem::path& path, BmpImage& image, std::string& error);

}  // namespace logo
