// Labels per second printed through the engine and each native-language driver (ZPL, DPL)
// to a file port: a label of five printer-font texts and five Code 128 symbols, each label
// a whole job (both of the driver's passes, the port opened and closed), then the same labels
// as the jobs of a series (the port kept open from one label's job to the next, as a job of
// labels that differ prints them). The reference, measured in the same rounds, writes the
// stream those labels make, already captured, to the same file.
// The file lies in a memory-backed folder where there is one (ORVANE_BENCH_DIR names
// another): on a busy shared disk truncating and rewriting the file costs milliseconds,
// which would measure the disk rather than the engine.
// Each job asks the spooler whether a queue prints to the port's file: without a scheduler
// that is a look at the kernel's socket table; with CUPS_SERVER naming a running one it is
// the scheduler's answer, what a job costs on a machine with a spooler.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "bench/common/BenchFolder.h"
#include "bench/common/Interleaved.h"
#include "engine/label/barcode/BarTypes.h"
#include "engine/barcodefields/FldBarcode.h"
#include "engine/fields/FldText.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/PrinterBinding.h"
#include "testsupport/driver/TestPrinterLabel.h"

namespace {

struct PrintedLabel {
  testsupport::TestPrinterLabel host;
  CPrinterBinding binding{host.printer};
  std::unique_ptr<CLabel> label;
  std::string port;

  PrintedLabel(const char16_t* driver, const char16_t* params, std::string file) : port(std::move(file)) {
    RegisterLinearBarcodeFields();
    RegisterTextFieldTypes();
    host.printer.SetDriverFolder(OVN_BIN_DIR);
    if (host.printer.LoadLabelDriver(driver, nullptr) != 1) throw std::runtime_error("driver not loaded");
    host.printer.IO_GetPrinterName(reinterpret_cast<PrnWord>(params), subcode::DriverParameters, 0);
    label = std::make_unique<CLabel>(nullptr, nullptr, nullptr, nullptr);
    label->SetDriver(&binding);
    label->Record().width = 1000;
    label->Record().height = 700;
    label->Data().formatDefined = 1;
    for (int i = 0; i < 5; ++i) {
      auto* text = new CFldText(label.get());
      text->Text().fontId = 102;
      text->Text().sizeWidth = 302;
      text->Text().sizeHeight = 353;
      const std::string t = "Article line " + std::to_string(i + 1);
      const std::u16string wide(t.begin(), t.end());
      text->SetFieldContent(wide.c_str(), nullptr);
      text->Record().box = RECT{50, 40 + 120 * i, 450, 90 + 120 * i};
      label->AddFieldEx(text, 0, 0);
      auto* bar = new CFldBarcode(label.get());
      bar->SetBarType(bartypes::kCode128);
      bar->Bar().moduleWidth = 302;
      bar->Bar().ratio = 200;
      bar->Bar().barHeight = 80;
      const std::string d = "ORV-" + std::to_string(100000 + i * 7919);
      const std::u16string data(d.begin(), d.end());
      bar->SetFieldContent(data.c_str(), u"");
      bar->Record().box = RECT{500, 20 + 120 * i, 900, 100 + 120 * i};
      label->AddFieldEx(bar, 0, 0);
    }
  }
  ~PrintedLabel() {
    label.reset();
    host.printer.FreeLabelDriver(nullptr);
  }
  void Print() {
    const std::u16string target(port.begin(), port.end());
    label->OVNStartPrintLabel(target.c_str(), nullptr, 1, label->Record().height, label->Record().width, 99, 0, 0, 0);
    while (host.printer.IO_GetPrinterName(0, subcode::NextBand, 0) == 1)
      for (CField* f = label->FieldList().FldGetFirstField(); f; f = label->FieldList().FldGetNextField(f)) {
        RECT dots{};
        binding.ActualToPrinter(&f->Record().box, &dots);
        f->Print(nullptr, &dots, 0);
      }
    label->EndPrintLabel(0);
  }
};

}  // namespace

struct DriverRun {
  const char16_t* driver;
  const char16_t* params;
  const char* name;
  const char* file;
  const char* text;     // what the stream of a text field holds
  const char* barcode;  // what the stream of a Code 128 symbol holds
};

// One driver's run; false when its label printed no texts or symbols.
bool Run(const DriverRun& run, const std::filesystem::path& dir) {
  const std::string file = (dir / run.file).string();
  PrintedLabel printed(run.driver, run.params, file);
  printed.Print();
  std::ifstream in(file, std::ios::binary);
  std::stringstream captured;
  captured << in.rdbuf();
  const std::string stream = captured.str();
  if (stream.find(run.barcode) == std::string::npos || stream.find(run.text) == std::string::npos) {
    std::fprintf(stderr, "LabelPrintBench: the label printed no texts or symbols through %s\n", run.name);
    return false;
  }
  auto reference = [&] {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(stream.data(), std::streamsize(stream.size()));
  };
  auto engine = [&] { printed.Print(); };
  const benchutil::Interleaved m = benchutil::MeasureInterleaved(reference, engine, 200);
  std::printf("LabelPrintBench: %.0f labels/s through the engine and %s (10 fields, %zu bytes a label), "
              "%.2fx the time of writing the captured stream (%.0f labels/s) to a file in %s; goal: 2000 labels/s\n",
              1e9 / m.bNanos, run.name, stream.size(), m.ratio, 1e9 / m.aNanos, dir.parent_path().c_str());

  // The same labels as a job of different labels prints them, one driver job a label in a
  // series: the port stays open from one label's job to the next (sub-code 170), so it is
  // opened, and the spooler asked about it, once for the series.
  const std::string seriesFile = file + ".series";
  printed.port = seriesFile;
  CPrinter& host = printed.host.printer;
  host.IO_GetPrinterName(1, subcode::KeepPortOpen, 0);
  long seriesLabels = 0;
  auto series = [&] {
    printed.Print();
    ++seriesLabels;
  };
  const benchutil::Interleaved s = benchutil::MeasureInterleaved(reference, series, 200);
  host.IO_GetPrinterName(0, subcode::KeepPortOpen, 0);
  host.IO_GetPrinterName(0, subcode::ReleasePort, 0);
  std::ifstream seriesIn(seriesFile, std::ios::binary);
  std::stringstream seriesBytes;
  seriesBytes << seriesIn.rdbuf();
  if (seriesBytes.str().size() != std::size_t(seriesLabels) * stream.size() ||
      seriesBytes.str().compare(0, stream.size(), stream) != 0) {
    std::fprintf(stderr, "LabelPrintBench: the series through %s wrote %zu bytes for %ld labels\n", run.name,
                 seriesBytes.str().size(), seriesLabels);
    return false;
  }
  std::printf("LabelPrintBench: %.0f labels/s through the engine and %s in a series (the port kept open from one "
              "label's job to the next), %.2fx the time of writing the captured stream\n",
              1e9 / s.bNanos, run.name, s.ratio);
  return true;
}

int main() {
  const std::filesystem::path dir = benchutil::BenchFolder() / "orvane-labelprint-bench";
  std::filesystem::create_directories(dir);
  const DriverRun runs[] = {
      {u"DrvZpl", u"", "DrvZpl", "label.zpl", "^A", "^BC"},
      // A-4212: 8 dots a millimetre, four inches wide; a Code 128 record's id is 'e' without its text line
      {u"DrvDpl", u"A-4212", "DrvDpl", "label.dpl", "Article line 1\r\n", "\r\nBORV-"},
  };
  int failed = 0;
  for (const DriverRun& run : runs)
    if (!Run(run, dir)) failed = 1;
  std::filesystem::remove_all(dir);
  return failed;
}
