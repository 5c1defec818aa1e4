// A job of 10,000 labels through the engine's print job and the ZPL driver to a file port,
// of a label with a TrueType text, a Code 128 and a TrueType counter text: once with a
// global counter (each label takes its value from the constants file under its lock) and
// once with the same counter local to the label, in alternating rounds. Prints the labels
// per second of both and what the reservation costs a label.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "bench/common/BenchFolder.h"
#include "bench/common/Interleaved.h"
#include "engine/barcodefields/FldBarcode.h"
#include "engine/core/setup/SetupData.h"
#include "engine/core/util/FixedText.h"
#include "engine/fields/FldAutonumText.h"
#include "engine/fields/FldText.h"
#include "engine/label/barcode/BarTypes.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/PrinterBinding.h"
#include "engine/printing/job/PrintLabel.h"
#include "platform/file/FileIO.h"
#include "platform/ini/Profile.h"
#include "testsupport/driver/TestPrinterLabel.h"

namespace {

namespace fs = std::filesystem;
int kLabels = 10000;  // the first argument names another number
constexpr int kRounds = 3;

struct CounterLabel {
  CSetupData setup;
  testsupport::TestPrinterLabel host;
  CPrinterBinding binding{host.printer};
  std::unique_ptr<CLabel> label;
  CFldAutonumText* counter = nullptr;
  std::u16string port;

  CounterLabel(const fs::path& folder, const fs::path& file, bool global) : port(plat::WideFromPath(file)) {
    const std::u16string path = plat::WideFromPath(folder);
    std::char_traits<char16_t>::copy(setup.Data().FormulaPath, path.c_str(), path.size() + 1);
    RegisterLinearBarcodeFields();
    RegisterTextFieldTypes();
    host.printer.SetDriverFolder(OVN_BIN_DIR);
    if (host.printer.LoadLabelDriver(u"DrvZpl", nullptr) != 1) throw std::runtime_error("driver not loaded");
    host.printer.IO_GetPrinterName(reinterpret_cast<PrnWord>(u""), subcode::DriverParameters, 0);
    label = std::make_unique<CLabel>(nullptr, nullptr, nullptr, &setup);
    label->SetDriver(&binding);
    tagLABEL_NEW& r = label->Record();
    r.columns = 1;
    r.rows = 1;
    r.width = 800;
    r.height = 500;
    label->Data().formatDefined = 1;
    label->Data().job.lastPrinterOfSet = 1;
    auto* text = new CFldText(label.get());
    text->Text().fontId = 0;
    fixedtext::Store(text->Text().ttFontName, u"Liberation Sans");
    text->Text().sizeHeight = 0x4000 | 40;
    text->SetFieldContent(u"Article-4711", nullptr);
    text->Record().box = RECT{20, 20, 500, 70};
    label->AddFieldEx(text, 0, 0);
    auto* bar = new CFldBarcode(label.get());
    bar->SetBarType(bartypes::kCode128);
    bar->Bar().moduleWidth = 302;
    bar->Bar().ratio = 200;
    bar->Bar().barHeight = 80;
    bar->SetFieldContent(u"ORV4711", u"");
    bar->Record().box = RECT{20, 150, 500, 250};
    label->AddFieldEx(bar, 0, 0);
    counter = new CFldAutonumText(label.get());
    counter->SetFieldName(global ? u"Shared" : u"Local");
    counter->SetFieldContent(u"N000001", u"N^^^^^^");
    counter->Text().fontId = 0;
    fixedtext::Store(counter->Text().ttFontName, u"Liberation Sans");
    counter->Text().sizeHeight = 0x4000 | 40;
    counter->Record().box = RECT{20, 80, 500, 130};
    counter->SetCounterData(1, kSetCountingOffText, 1);
    if (global) counter->Text().optionFlags |= kOptGlobalCounter;
    label->AddFieldEx(counter, 0, 0);
  }
  ~CounterLabel() {
    label.reset();
    host.printer.FreeLabelDriver(nullptr);
  }
  void Job() {
    label->Data().job.quantity = kLabels;
    label->Data().job.labelsBeforePass = 0;  // a new job counts its labels from 0
    if (label->PrintJob().doPrintLabel(port.c_str(), u"Untitled", label->Record(), 0, u"", 0, 1) != 1)
      throw std::runtime_error("the job did not print");
  }
};

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

long Count(const std::string& text, const std::string& what) {
  long n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// The job's file holds one format a label, each with the counter's picture.
bool Whole(const fs::path& file, const char* name) {
  const std::string stream = ReadFile(file);
  const long formats = Count(stream, "^XZ"), pictures = Count(stream, "~DG");
  if (Count(stream, "^PQ") >= kLabels && pictures >= kLabels && formats >= kLabels) return true;
  std::fprintf(stderr, "CounterJobBench: the %s job's file holds %ld formats and %ld pictures for %d labels: %.1500s\n",
               name, formats, pictures, kLabels, stream.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) kLabels = std::max(2, std::atoi(argv[1]));
  const fs::path dir = benchutil::BenchFolder() / "orvane-counterjob-bench";
  fs::remove_all(dir);
  fs::create_directories(dir);
  int failed = 0;
  try {
    CounterLabel local(dir, dir / "local.zpl", false), global(dir, dir / "global.zpl", true);
    local.Job();
    global.Job();
    if (!Whole(dir / "local.zpl", "local") || !Whole(dir / "global.zpl", "global")) return 1;
    // the values the global job took from the constants file, a label (one is right)
    const std::string next = plat::ini::Get((dir / "constant.ini").string(), "Shared", "Value", "");
    const double taken = next.size() > 1 ? double(std::atol(next.c_str() + 1) - 1) / kLabels : 0;
    const benchutil::Interleaved m = benchutil::MeasureInterleaved([&] { local.Job(); }, [&] { global.Job(); }, 1,
                                                                   kRounds);
    const double localRate = kLabels * 1e9 / m.aNanos, globalRate = kLabels * 1e9 / m.bNanos;
    std::printf("CounterJobBench: a job of %d labels (TrueType text and counter text, Code 128) through the print job "
                "and DrvZpl: global counter %.0f labels/s, local counter %.0f labels/s; global/local time ratio "
                "%.2f, the reservation %.1f us a label; the global job took %.2f values a label from the constants file%s\n",
                kLabels, globalRate, localRate, m.ratio, (m.bNanos - m.aNanos) / kLabels / 1e3, taken,
                taken == 1 ? "" : " (NOT one: values skipped)");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "CounterJobBench: %s\n", e.what());
    failed = 1;
  }
  fs::remove_all(dir);
  return failed;
}
