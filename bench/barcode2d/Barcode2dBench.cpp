// Encoding a symbol (codewords, check codewords, module matrix, mask choice) with our
// encoders and with libzint, for small, medium and large contents; prints our time over
// libzint's for each pair (below 1.0: we are faster).
#include <benchmark/benchmark.h>
#include <zint.h>

#include <cstdio>
#include <map>
#include <string>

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

void Ours_DataMatrix(benchmark::State& state, std::size_t n) {
  const std::string data = Content(n);
  for (auto _ : state) {
    dm::Symbol s;
    benchmark::DoNotOptimize(dm::BuildSymbol(data, dm::kModeEcc200, 0, 0, s));
    benchmark::DoNotOptimize(s.bits.data());
  }
}

void Ours_QrCode(benchmark::State& state, std::size_t n) {
  const std::string data = Content(n);
  for (auto _ : state) {
    qr::Matrix m;
    benchmark::DoNotOptimize(qr::Encode(data, qr::Model::M2, 1, 0, -1, 0, m));
    benchmark::DoNotOptimize(m.dark.data());
  }
}

void Ours_MaxiCode(benchmark::State& state, std::size_t n) {
  maxi::Input in;
  in.mode = 4;
  in.message = Content(std::min<std::size_t>(n, 80));
  for (auto _ : state) {
    maxi::Codewords cw;
    maxi::Grid grid;
    benchmark::DoNotOptimize(maxi::BuildCodewords(in, cw));
    maxi::PlaceModules(cw, grid);
    benchmark::DoNotOptimize(grid.data());
  }
}

void Zint(benchmark::State& state, int symbology, int option1, std::size_t n) {
  const std::string data = Content(symbology == BARCODE_MAXICODE ? std::min<std::size_t>(n, 80) : n);
  zint_symbol* s = ZBarcode_Create();
  for (auto _ : state) {
    ZBarcode_Clear(s);
    s->symbology = symbology;
    s->option_1 = option1;
    if (symbology == BARCODE_DATAMATRIX) s->option_3 = DM_SQUARE;
    benchmark::DoNotOptimize(
        ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(data.data()), int(data.size())));
  }
  ZBarcode_Delete(s);
}

// Keeps every run's time for the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatios() const {
    std::printf("\nours / libzint (below 1.0: ours is faster)\n");
    for (const auto& [name, t] : times_) {
      if (name.rfind("Ours/", 0) != 0) continue;
      const auto z = times_.find("Zint/" + name.substr(5));
      if (z != times_.end() && z->second > 0) std::printf("  %-24s %6.2f\n", name.substr(5).c_str(), t / z->second);
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  for (const auto& [label, n] : kSizes) {
    benchmark::RegisterBenchmark(("Ours/DataMatrix" + label).c_str(), Ours_DataMatrix, n);
    benchmark::RegisterBenchmark(("Zint/DataMatrix" + label).c_str(), Zint, BARCODE_DATAMATRIX, -1, n);
    benchmark::RegisterBenchmark(("Ours/QrCode" + label).c_str(), Ours_QrCode, n);
    benchmark::RegisterBenchmark(("Zint/QrCode" + label).c_str(), Zint, BARCODE_QRCODE, 2, n);
    benchmark::RegisterBenchmark(("Ours/MaxiCode" + label).c_str(), Ours_MaxiCode, n);
    benchmark::RegisterBenchmark(("Zint/MaxiCode" + label).c_str(), Zint, BARCODE_MAXICODE, 4, n);
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
