// Encoding a symbol (codewords, check codewords, module matrix, mask choice) with our
// encoders and with libzint, for small, medium and large contents; prints our time over
// libzint's for each pair (below 1.0: we are faster), from rounds that alternate the two.
#include <benchmark/benchmark.h>
#include <zint.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "bench/common/Interleaved.h"
#include "modules/barcode/2DBarDll/DmEnc/DmBuild.h"
#include "modules/barcode/2DBarDll/QuickRespEnc/QrEncode.h"
#include "modules/barcode/2DBarDll/UpsCodeEnc/MaxiEncode.h"

namespace {

std::string Content(std::size_t n) {
  static const char kText[] = "Orvane label 2026 Lot A17 Exp 2027-12 SN 0042317 ";
  std::string s;
  while (s.size() < n) s += kText;
  s.resize(n);
  return s;
}

const std::map<std::string, std::size_t> kSizes = {{"Small", 12}, {"Medium", 120}, {"Large", 1000}};

// One encoding by each encoder.
void OursDataMatrix(const std::string& data) {
  dm::Symbol s;
  benchmark::DoNotOptimize(dm::BuildSymbol(data, dm::kModeEcc200, 0, 0, s));
  benchmark::DoNotOptimize(s.bits.data());
}

void OursQrCode(const std::string& data) {
  qr::Matrix m;
  benchmark::DoNotOptimize(qr::Encode(data, qr::Model::M2, 1, 0, -1, 0, m));
  benchmark::DoNotOptimize(m.dark.data());
}

void OursMaxiCode(const std::string& data) {
  maxi::Input in;
  in.mode = 4;
  in.message = data;
  maxi::Codewords cw;
  maxi::Grid grid;
  benchmark::DoNotOptimize(maxi::BuildCodewords(in, cw));
  maxi::PlaceModules(cw, grid);
  benchmark::DoNotOptimize(grid.data());
}

void ZintEncode(zint_symbol* s, int symbology, int option1, const std::string& data) {
  ZBarcode_Clear(s);
  s->symbology = symbology;
  s->option_1 = option1;
  if (symbology == BARCODE_DATAMATRIX) s->option_3 = DM_SQUARE;
  benchmark::DoNotOptimize(ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(data.data()), int(data.size())));
}

struct Pair {
  const char* name;
  void (*ours)(const std::string&);
  int symbology;
  int option1;
  std::size_t maxLength;  // MaxiCode holds at most some 90 characters
};

const Pair kPairs[] = {
    {"DataMatrix", OursDataMatrix, BARCODE_DATAMATRIX, -1, 100000},
    {"QrCode", OursQrCode, BARCODE_QRCODE, 2, 100000},
    {"MaxiCode", OursMaxiCode, BARCODE_MAXICODE, 4, 80},
};

void Ours(benchmark::State& state, const Pair* p, std::size_t n) {
  const std::string data = Content(std::min(n, p->maxLength));
  for (auto _ : state) p->ours(data);
}

void Zint(benchmark::State& state, const Pair* p, std::size_t n) {
  const std::string data = Content(std::min(n, p->maxLength));
  zint_symbol* s = ZBarcode_Create();
  for (auto _ : state) ZintEncode(s, p->symbology, p->option1, data);
  ZBarcode_Delete(s);
}

// The ratio lines: ours and libzint timed in alternating rounds (medians of 9).
void PrintRatios() {
  std::printf("\nours / libzint, alternating rounds (below 1.0: ours is faster)\n");
  zint_symbol* z = ZBarcode_Create();
  for (const Pair& p : kPairs)
    for (const auto& [label, n] : kSizes) {
      const std::string data = Content(std::min(n, p.maxLength));
      const int calls = n >= 1000 ? 100 : 1000;
      const auto m = benchutil::MeasureInterleaved([&] { ZintEncode(z, p.symbology, p.option1, data); },
                                                   [&] { p.ours(data); }, calls);
      std::printf("  %-24s ours %8.0f ns anchor libzint %8.0f ns ratio %6.2f\n", (std::string(p.name) + label).c_str(),
                  m.bNanos, m.aNanos, m.ratio);
    }
  ZBarcode_Delete(z);
}

}  // namespace

int main(int argc, char** argv) {
  for (const Pair& p : kPairs)
    for (const auto& [label, n] : kSizes) {
      benchmark::RegisterBenchmark(("Ours/" + std::string(p.name) + label).c_str(), Ours, &p, n);
      benchmark::RegisterBenchmark(("Zint/" + std::string(p.name) + label).c_str(), Zint, &p, n);
    }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  PrintRatios();
  benchmark::Shutdown();
  return 0;
}
