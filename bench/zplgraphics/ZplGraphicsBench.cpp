// A 100 x 150 mm label at 300 dpi as the ZPL driver sends it: compressed ZPL hex and
// ":Z64:" data (deflate, Base64, CRC). Prints each one's time over a reference measured in
// the same rounds: zlib deflate and Base64 of the same bitmap bytes (above 1.0: slower).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "PrinterDrivers/drvzpl/ZplGraphics.h"
#include "bench/common/Interleaved.h"

namespace {

// 1181 x 1772 dots: a frame, rows of bars like linear barcodes, blocks like text, and a
// grey picture area of ordered-dither dots; in Windows' sense (1 white), rows of 16 bits.
ZplPicture Label() {
  ZplPicture p;
  p.width = 1181;
  p.rows = 1772;
  p.rowBytes = (p.width + 15) / 16 * 2;
  p.bits.assign(std::size_t(p.rowBytes) * p.rows, 0xFF);
  auto ink = [&p](int x, int y) {
    p.bits[std::size_t(y) * p.rowBytes + std::size_t(x / 8)] &= std::uint8_t(~(0x80 >> (x % 8)));
  };
  std::uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  for (int y = 0; y < p.rows; ++y)
    for (int x = 0; x < p.width; ++x) {
      const bool frame = x < 8 || y < 8 || x >= p.width - 8 || y >= p.rows - 8;
      const bool bars = y >= 100 && y < 400 && x >= 60 && x < 1100 && ((x / 3) * 7919 % 13) < 6;
      const bool text = y >= 500 && y < 900 && (y % 60) < 40 && x >= 60 && x < 1100 && (next() % 3) == 0;
      const bool grey = y >= 1000 && y < 1600 && x >= 100 && x < 1000 && ((x ^ y) & 3) == 0;
      if (frame || bars || text || grey) ink(x, y);
    }
  ZplInkRows(p);
  return p;
}

std::size_t Reference(const ZplPicture& p) {
  uLongf size = compressBound(uLong(p.bits.size()));
  std::vector<std::uint8_t> packed(size);
  compress2(packed.data(), &size, p.bits.data(), uLong(p.bits.size()), Z_DEFAULT_COMPRESSION);
  return ZplBase64(packed.data(), size).size();
}

void Compare() {
  const ZplPicture p = Label();
  const auto hex = benchutil::MeasureInterleaved([&] { benchmark::DoNotOptimize(Reference(p)); },
                                                 [&] { benchmark::DoNotOptimize(ZplHexGraphic(p, true).count); }, 5);
  const auto plain = benchutil::MeasureInterleaved([&] { benchmark::DoNotOptimize(Reference(p)); },
                                                   [&] { benchmark::DoNotOptimize(ZplHexGraphic(p, false).count); }, 5);
  const auto z64 = benchutil::MeasureInterleaved([&] { benchmark::DoNotOptimize(Reference(p)); },
                                                 [&] { benchmark::DoNotOptimize(ZplZ64Graphic(p).count); }, 5);
  std::printf(
      "ZPL graphics of a 100 x 150 mm label at 300 dpi (%d x %d dots, %zu bytes); anchor zlib deflate+Base64 "
      "%.2f ms, %zu characters\n",
      p.width, p.rows, p.bits.size(), hex.aNanos / 1e6, Reference(p));
  std::printf("  compressed hex: %.2f ms, %zu characters, time ratio to the anchor %.2f\n", hex.bNanos / 1e6,
              ZplHexGraphic(p, true).count, hex.ratio);
  std::printf("  plain hex:      %.2f ms, %zu characters, time ratio to the anchor %.2f\n", plain.bNanos / 1e6,
              ZplHexGraphic(p, false).count, plain.ratio);
  std::printf("  :Z64: data:     %.2f ms, %zu characters, time ratio to the anchor %.2f\n", z64.bNanos / 1e6,
              ZplZ64Graphic(p).count, z64.ratio);
}

void BM_ZplHexCompressed(benchmark::State& state) {
  const ZplPicture p = Label();
  for (auto _ : state) benchmark::DoNotOptimize(ZplHexGraphic(p, true).count);
}
void BM_ZplHexPlain(benchmark::State& state) {
  const ZplPicture p = Label();
  for (auto _ : state) benchmark::DoNotOptimize(ZplHexGraphic(p, false).count);
}
void BM_ZplZ64(benchmark::State& state) {
  const ZplPicture p = Label();
  for (auto _ : state) benchmark::DoNotOptimize(ZplZ64Graphic(p).count);
}
BENCHMARK(BM_ZplHexCompressed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZplHexPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZplZ64)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  Compare();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
