#include "logoeditor/BmpFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

namespace logo {
namespace {

constexpr std::uint32_t kBmpDataOffset = 62;
// Big enough for any logo, small enough that a forged header cannot ask for gigabytes.
constexpr std::int64_t kBmpMaxSide = 32768;
constexpr std::int64_t kBmpMaxPixels = std::int64_t{1} << 26;

void PutLe16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(std::uint8_t(v));
  out.push_back(std::uint8_t(v >> 8));
}
void PutLe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  PutLe16(out, v & 0xFFFF);
  PutLe16(out, v >> 16);
}
std::uint32_t GetLe16(std::span<const std::uint8_t> b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
std::uint32_t GetLe32(std::span<const std::uint8_t> b, std::size_t at) {
  return GetLe16(b, at) | (GetLe16(b, at + 2) << 16);
}

bool BmpFail(std::string& error, std::string text) {
  error = std::move(text);
  return false;
}

// One channel of a bit-field pixel scaled to 8 bits.
struct BmpField {
  std::uint32_t mask = 0;
  int shift = 0;
  int bits = 0;
  explicit BmpField(std::uint32_t m) : mask(m) {
    if (!m) return;
    while (!((m >> shift) & 1)) ++shift;
    while (bits < 32 - shift && ((m >> (shift + bits)) & 1)) ++bits;
  }
  std::uint32_t Of(std::uint32_t pixel) const {
    if (!bits) return 0;
    const std::uint64_t v = (pixel & mask) >> shift;
    const std::uint64_t max = (std::uint64_t{1} << bits) - 1;
    return std::uint32_t((v * 255 + max / 2) / max);
  }
};

}  // namespace

int BmpDepthClass(int bits) {
  if (bits <= 1) return 1;
  if (bits <= 4) return 4;
  if (bits <= 8) return 8;
  if (bits <= 16) return 16;
  if (bits <= 24) return 24;
  return 32;
}

std::size_t BmpStride(int width, int bits) {
  return ((std::size_t(width) * std::size_t(bits) + 31) & ~std::size_t{31}) / 8;
}

std::vector<std::uint8_t> EncodeBmp(const BmpPicture& p) {
  const int bits = BmpDepthClass(p.bitsPerPixel);
  const std::uint32_t imageSize = std::uint32_t(BmpStride(p.width, bits) * std::size_t(p.height));
  std::vector<std::uint8_t> out;
  out.reserve(kBmpDataOffset + imageSize);
  out.push_back('B');
  out.push_back('M');
  PutLe32(out, kBmpDataOffset + imageSize);
  PutLe32(out, 0);
  PutLe32(out, kBmpDataOffset);
  PutLe32(out, 40);
  PutLe32(out, std::uint32_t(p.width));
  PutLe32(out, std::uint32_t(p.height));
  PutLe16(out, 1);
  PutLe16(out, std::uint32_t(bits));
  PutLe32(out, 0);
  PutLe32(out, imageSize);
  PutLe32(out, 0);
  PutLe32(out, 0);
  PutLe32(out, 2);
  PutLe32(out, 0);
  for (const auto& c : p.colours) out.insert(out.end(), c, c + 4);
  const std::size_t n = std::min<std::size_t>(imageSize, p.rows.size());
  out.insert(out.end(), p.rows.begin(), p.rows.begin() + std::ptrdiff_t(n));
  out.resize(kBmpDataOffset + imageSize, 0);
  return out;
}

bool WriteBmpFile(const std::filesystem::path& path, const BmpPicture& picture, std::string& error) {
  const std::vector<std::uint8_t> bytes = EncodeBmp(picture);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return BmpFail(error, path.string() + ": " + std::strerror(errno));
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0;
  const int writeErrno = errno;
  const bool closed = std::fclose(f) == 0;
  if (written && closed) return true;
  // only a file of ours goes: a device or a link given as the name is left alone
  std::error_code ignored;
  if (std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ignored)))
    std::filesystem::remove(path, ignored);
  return BmpFail(error, path.string() + ": " + std::strerror(written ? errno : writeErrno));
}

bool DecodeBmp(std::span<const std::uint8_t> b, BmpImage& image, std::string& error) {
  image = {};
  if (b.size() < 18 || b[0] != 'B' || b[1] != 'M') return BmpFail(error, "not a bitmap file");
  const std::uint32_t dataOffset = GetLe32(b, 10);
  const std::uint32_t headerSize = GetLe32(b, 14);
  const bool core = headerSize == 12;
  if (!core && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 && headerSize != 124)
    return BmpFail(error, "bitmap header of unknown size " + std::to_string(headerSize));
  if (b.size() < 14 + std::size_t(headerSize)) return BmpFail(error, "bitmap header cut short");
  std::int64_t width, height;
  std::uint32_t planes, bits, compression = 0, coloursUsed = 0;
  if (core) {
    width = GetLe16(b, 18);
    height = GetLe16(b, 20);
    planes = GetLe16(b, 22);
    bits = GetLe16(b, 24);
  } else {
    width = std::int32_t(GetLe32(b, 18));
    height = std::int32_t(GetLe32(b, 22));
    planes = GetLe16(b, 26);
    bits = GetLe16(b, 28);
    compression = GetLe32(b, 30);
    coloursUsed = GetLe32(b, 46);
  }
  const bool topDown = height < 0;
  if (topDown) height = -height;
  if (width <= 0 || height <= 0 || width > kBmpMaxSide || height > kBmpMaxSide || width * height > kBmpMaxPixels)
    return BmpFail(error, "bitmap size " + std::to_string(width) + " x " + std::to_string(height) + " out of range");
  if (planes != 1) return BmpFail(error, "bitmap with " + std::to_string(planes) + " planes");
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    return BmpFail(error, "bitmap with " + std::to_string(bits) + " bits a pixel");
  const bool fields = compression == 3;
  if (compression != 0 && !(fields && (bits == 16 || bits == 32)))
    return BmpFail(error, "compressed bitmap (method " + std::to_string(compression) + ") not supported");
  if (core && topDown) return BmpFail(error, "bitmap size out of range");

  // bit fields follow a 40-byte header, and sit inside the longer ones
  std::size_t tableAt = 14 + headerSize;
  std::uint32_t masks[3] = {0x7C00, 0x3E0, 0x1F};
  if (bits == 32) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
  if (fields) {
    if (headerSize == 40) {
      if (b.size() < tableAt + 12) return BmpFail(error, "bitmap bit fields cut short");
      tableAt += 12;
    }
    for (int i = 0; i < 3; ++i) masks[i] = GetLe32(b, 54 + 4 * std::size_t(i));
  }
  std::vector<std::uint32_t> palette;
  if (bits <= 8) {
    const std::uint32_t most = 1u << bits;
    const std::uint32_t count = core || coloursUsed == 0 ? most : coloursUsed;
    if (count > most) return BmpFail(error, "bitmap colour count " + std::to_string(count) + " out of range");
    const std::size_t entry = core ? 3 : 4;
    if (b.size() < tableAt + count * entry || tableAt + count * entry > dataOffset)
      return BmpFail(error, "bitmap colour table cut short");
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::size_t at = tableAt + i * entry;
      palette.push_back((std::uint32_t(b[at + 2]) << 16) | (std::uint32_t(b[at + 1]) << 8) | b[at]);
    }
  }
  const std::size_t stride = BmpStride(int(width), int(bits));
  if (dataOffset < 14 + headerSize || dataOffset > b.size() || (b.size() - dataOffset) / stride < std::size_t(height))
    return BmpFail(error, "bitmap pixel data out of the file");

  const BmpField red(masks[0]), green(masks[1]), blue(masks[2]);
  image.width = int(width);
  image.height = int(height);
  image.pixels.resize(std::size_t(width * height));
  for (std::int64_t y = 0; y < height; ++y) {
    const std::size_t row = dataOffset + std::size_t(topDown ? y : height - 1 - y) * stride;
    std::uint32_t* out = image.pixels.data() + y * width;
    for (std::int64_t x = 0; x < width; ++x) {
      std::uint32_t v;
      if (bits <= 8) {
        const std::size_t bit = std::size_t(x) * bits;
        const std::uint32_t index = (b[row + bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        v = index < palette.size() ? palette[index] : 0;
      } else if (bits == 24) {
        const std::size_t at = row + std::size_t(x) * 3;
        v = (std::uint32_t(b[at + 2]) << 16) | (std::uint32_t(b[at + 1]) << 8) | b[at];
      } else {
        const std::uint32_t raw =
            bits == 16 ? GetLe16(b, row + std::size_t(x) * 2) : GetLe32(b, row + std::size_t(x) * 4);
        v = (red.Of(raw) << 16) | (green.Of(raw) << 8) | blue.Of(raw);
      }
      out[x] = v;
    }
  }
  return true;
}

bool ReadBmpFile(const std::filesystem::path& path, BmpImage& image, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return BmpFail(error, path.string() + ": " + std::strerror(errno));
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  // the largest bitmap the reader takes, with its header and table
  if (size < 0 || size > kBmpMaxPixels * 4 + (1 << 16)) return BmpFail(error, path.string() + ": file too large");
  in.seekg(0);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return BmpFail(error, path.string() + ": read failed");
  if (!DecodeBmp(bytes, image, error)) return BmpFail(error, path.string() + ": " + error);
  return true;
}

}  // namespace logo
