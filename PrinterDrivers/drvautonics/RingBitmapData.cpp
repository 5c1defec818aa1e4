#include "PrinterDrivers/drvautonics/RingBitmapData.h"

#include <algorithm>
#include <new>

namespace {

constexpr int kLongestRun = 127;
constexpr std::uint8_t kRunFlag = 0x80;

void PutLe(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

}  // namespace

void RingInkRow(const std::uint8_t* white, int width, std::uint8_t* ink) {
  const int bytes = (width + 7) / 8;
  for (int i = 0; i < bytes; ++i) ink[i] = std::uint8_t(~white[i]);
  if (width % 8) ink[bytes - 1] &= std::uint8_t(0xFF00u >> (width % 8));
}

std::vector<std::uint8_t> RingBuildAixBlock(int width, int height, std::size_t stride, const std::uint8_t* rows) {
  const std::size_t rowBytes = std::size_t(std::max(width, 0) + 7) / 8;
  if (width <= 0 || height <= 0 || !rows || stride < rowBytes || rowBytes > 0xFFFF) return {};
  // every byte coded alone at worst takes two
  const std::size_t input = rowBytes * std::size_t(height);
  if (input / std::size_t(height) != rowBytes || input > (SIZE_MAX - kRingAixHeader) / 2) return {};
  std::vector<std::uint8_t> block;
  try {
    block.reserve(2 * input + kRingAixHeader);
  } catch (const std::bad_alloc&) {
    return {};
  }
  block.assign(kRingAixHeader, 0);
  const auto byteAt = [&](std::size_t i) { return rows[(i / rowBytes) * stride + i % rowBytes]; };
  for (std::size_t i = 0; i < input;) {
    const std::uint8_t v = byteAt(i);
    std::size_t run = 1;
    while (run < std::size_t(kLongestRun) && i + run < input && byteAt(i + run) == v) ++run;
    if (run == 1 && v < kRunFlag) {
      block.push_back(v);
    } else {
      block.push_back(std::uint8_t(kRunFlag | run));
      block.push_back(v);
    }
    i += run;
  }
  block[0] = 'A', block[1] = 'I', block[2] = 'X';
  PutLe(block, 4, std::uint32_t(kRingAixHeader), 2);
  PutLe(block, 8, std::uint32_t(block.size() - kRingAixHeader), 4);
  PutLe(block, 12, std::uint32_t(width), 4);
  PutLe(block, 16, std::uint32_t(height), 4);
  PutLe(block, 20, std::uint32_t(rowBytes), 2);
  PutLe(block, 22, 256, 2);
  return block;
}

std::size_t RingPlaneRowBytes(int width) { return (std::size_t(std::max(width, 0)) + 31) / 32 * 4; }

bool RingPlaneIsEmpty(const std::uint8_t* bytes, std::size_t count) {
  return std::all_of(bytes, bytes + count, [](std::uint8_t b) { return b == 0xFF; });
}
