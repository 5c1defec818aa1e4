// Encoding and drawing Code 128, EAN-13 and GS1-128 symbols with this engine and with libzint
// in one run; prints the time ratios (libzint / engine: above 1 means the engine is faster),
// taken from rounds that alternate the two.
// "draw" is the whole drawing call into a memory device context made beforehand against
// libzint's encode and raster bitmap; "fresh draw" makes the engine's context and bitmap in
// each call too, as libzint makes its raster in each call; "encode" is the symbol laid out in
// modules (sizing) against libzint's encode.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <zint.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "bench/common/Interleaved.h"
#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"
#include "platform/gdi/Gdi.h"

namespace {

struct Sample {
  const char* name;
  unsigned code;
  int options;
  std::string data;  // engine data
  int zintSymbology;
  std::string zintData;  // the same content in libzint's input form
};

const Sample kSamples[] = {
    {"Code128", OVBAR_CODE128, 0, "Orvane label 0123456789 ABCdef", BARCODE_CODE128, "Orvane label 0123456789 ABCdef"},
    {"EAN13", OVBAR_EAN13, 0, "4006381333931", BARCODE_EANX, "400638133393"},
    {"GS1-128", OVBAR_CODE128, 1,
     "0109501101530003\xaa"
     "17150101\xaa"
     "10AB-123",
     BARCODE_GS1_128, "[01]09501101530003[17]150101[10]AB-123"},
};

constexpr int kModule = 2;

// A memory context with a white bitmap as large as the symbol.
struct Canvas {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  int width = 0, height = 0;
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  Canvas(int w, int h) : width(w), height(h) {
    HDC screen = GetDC(nullptr);
    dc = CreateCompatibleDC(screen);
    bitmap = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(nullptr, screen);
    old = SelectObject(dc, bitmap);
  }
  ~Canvas() {
    SelectObject(dc, old);
    DeleteObject(white);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
};

void EngineDraw(const Sample& s, Canvas& c) {
  RECT r{0, 0, c.width, c.height};
  FillRect(c.dc, &r, c.white);
  int ok = s.code == OVBAR_EAN13 ? OVBar_DrawEAN13(c.dc, &r, 0, s.data.c_str(), 100, 0, 1, s.options, 0, 11, 7)
                                 : OVBar_DrawCode128(c.dc, &r, 0, s.data.c_str(), 100, 0, 1, s.options, 0, 10, 10);
  benchmark::DoNotOptimize(ok);
}

// A new context and bitmap for each symbol, as libzint's raster is new for each.
void EngineDrawFresh(const Sample& s, int width) {
  Canvas c(width, 125);
  EngineDraw(s, c);
}

void ZintDraw(const Sample& s) {
  zint_symbol* z = ZBarcode_Create();
  z->symbology = s.zintSymbology;
  z->scale = kModule / 2.0f;
  z->height = 50;
  ZBarcode_Encode_and_Buffer(z, reinterpret_cast<const unsigned char*>(s.zintData.data()), int(s.zintData.size()), 0);
  benchmark::DoNotOptimize(z->bitmap);
  ZBarcode_Delete(z);
}

void EngineEncode(const Sample& s) {
  benchmark::DoNotOptimize(OVBar_CalcBarcodeLength(s.code, 0, kModule, s.data.c_str(), 1, s.options, 0, 0));
}

void ZintEncode(const Sample& s) {
  zint_symbol* z = ZBarcode_Create();
  z->symbology = s.zintSymbology;
  ZBarcode_Encode(z, reinterpret_cast<const unsigned char*>(s.zintData.data()), int(s.zintData.size()));
  benchmark::DoNotOptimize(z->width);
  ZBarcode_Delete(z);
}

int LengthOf(const Sample& s) {
  bool ean = s.code == OVBAR_EAN13;
  return OVBar_CalcBarcodeLength(s.code, 0, kModule, s.data.c_str(), 1, s.options, ean ? 11 : 10, ean ? 7 : 10);
}

void BM_Engine(benchmark::State& state) {
  const Sample& s = kSamples[state.range(0)];
  Canvas canvas(LengthOf(s), 125);
  for (auto _ : state) EngineDraw(s, canvas);
  state.SetLabel(s.name);
}

void BM_Zint(benchmark::State& state) {
  const Sample& s = kSamples[state.range(0)];
  for (auto _ : state) ZintDraw(s);
  state.SetLabel(s.name);
}

void BM_EngineEncode(benchmark::State& state) {
  const Sample& s = kSamples[state.range(0)];
  for (auto _ : state) EngineEncode(s);
  state.SetLabel(s.name);
}

void BM_ZintEncode(benchmark::State& state) {
  const Sample& s = kSamples[state.range(0)];
  for (auto _ : state) ZintEncode(s);
  state.SetLabel(s.name);
}

BENCHMARK(BM_Engine)->DenseRange(0, 2);
BENCHMARK(BM_Zint)->DenseRange(0, 2);
BENCHMARK(BM_EngineEncode)->DenseRange(0, 2);
BENCHMARK(BM_ZintEncode)->DenseRange(0, 2);

// The ratio lines: engine and libzint timed in alternating rounds (medians of 9).
void PrintRatios() {
  for (const Sample& s : kSamples) {
    Canvas canvas(LengthOf(s), 125);
    benchutil::NanosPerCall([&] { EngineDraw(s, canvas); }, 200);  // warm up fonts and caches
    const auto draw = benchutil::MeasureInterleaved([&] { EngineDraw(s, canvas); }, [&] { ZintDraw(s); }, 300);
    const auto fresh =
        benchutil::MeasureInterleaved([&] { EngineDrawFresh(s, canvas.width); }, [&] { ZintDraw(s); }, 300);
    const auto encode = benchutil::MeasureInterleaved([&] { EngineEncode(s); }, [&] { ZintEncode(s); }, 2000);
    std::printf(
        "%-8s draw: engine %8.0f ns anchor libzint %8.0f ns ratio %.2f | fresh draw: engine %8.0f ns anchor libzint "
        "%8.0f ns ratio %.2f | encode: engine %6.0f ns anchor libzint %6.0f ns ratio %.2f\n",
        s.name, draw.aNanos, draw.bNanos, draw.ratio, fresh.aNanos, fresh.bNanos, fresh.ratio, encode.aNanos,
        encode.bNanos, encode.ratio);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Fixed allocator thresholds: glibc otherwise moves them with the process's history, and
  // libzint's bitmap of a few hundred kilobytes then comes from fresh pages on every call
  // in some runs and not in others, a difference of several times in its figure.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  PrintRatios();
  benchmark::Shutdown();
  return 0;
}
