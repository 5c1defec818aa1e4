// 100,000 SQLite records printed as one-field labels through the ZPL driver to a file port:
// the label's record set is opened (every row fetched through the database connection
// module) and every record printed as a record-list entry with one label, its printer-font
// text taking the record's name from the record set. The printer slot names the driver and
// the port as a user's setup does. The reference, measured in the same rounds, fetches the
// same rows through the module's DbCon_ entry points alone. A second reference, the floor of
// any such print, fetches the rows and writes the printed labels' bytes to a file label by
// label, one write a label as the driver does: it shows what the engine itself adds.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench/common/BenchFolder.h"
#include "bench/common/DbConRows.h"
#include "bench/common/Interleaved.h"
#include "bench/common/SqliteItems.h"
#include "engine/core/setup/SetupData.h"
#include "engine/core/sql/Sql3Engine.h"
#include "engine/core/util/WideText.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/fields/FldText.h"
#include "engine/label/content/LabelDbValues.h"
#include "engine/label/content/NewDb.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/PrinterBinding.h"
#include "engine/printing/job/PrintLabel.h"
#include "engine/printing/stores/PrinterConfig.h"
#include "engine/printing/stores/Printers.h"
#include "engine/printing/stores/WorkspaceStores.h"
#include "platform/file/FileIO.h"
#include "testsupport/driver/TestPrinterLabel.h"

namespace fs = std::filesystem;

namespace {

int kRows = 100000;  // records of the set (the first argument names another number)
constexpr int kRounds = 3;
constexpr int kSlot = 1;

struct RecordLabel {
  CSetupData setup;
  CWorkspace ws;
  testsupport::TestPrinterLabel host;
  CPrinterBinding binding{host.printer};
  std::unique_ptr<CLabel> label;
  std::u16string conns;

  RecordLabel(const benchutil::ItemsDatabase& db, const fs::path& stores, const fs::path& port) {
    const std::u16string folder = plat::WideFromPath(stores);
    ws.WS_Init(nullptr, &setup.Data(), nullptr);
    ws.SetMainDataDir(folder.c_str());
    ws.SqlEngine().SQL3_OpenDatabaseEngine(CSql3Engine::DefaultLibraryPath().c_str(), 0);
    if (OpenStores(ws, folder) != 1) throw std::runtime_error("the printer stores did not open");
    clsPrinterConfig* slot = PrintersOf(ws)->GetPrinterByIndex(kSlot, 1);
    slot->SetIndex(kSlot);
    slot->SetDriverName(u"DrvZpl");
    slot->SetPort(plat::WideFromPath(port));

    host.printer.SetDriverFolder(OVN_BIN_DIR);
    label = std::make_unique<CLabel>(nullptr, nullptr, &ws, &setup);
    label->SetDriver(&binding);
    tagLABEL_NEW& r = label->Record();
    ovn::CopyStringW(r.printerName, u"DrvZpl", kPrinterNameChars);
    r.printerNumber = kSlot;
    r.columns = r.rows = 1;
    r.width = 600;
    r.height = 300;
    label->Data().formatDefined = 1;
    label->Data().job.lastPrinterOfSet = 1;
    if (label->LoadPrinterDriverIfNeeded(nullptr, u"DrvZpl", u"", nullptr, 0) != 1)
      throw std::runtime_error("DrvZpl not loaded");
    if (label->GetDefaultPrinterPortEx(r) != 1) throw std::runtime_error("the label's printer slot was not found");

    RegisterTextFieldTypes();
    auto* text = new CFldText(label.get());
    text->Text().fontId = 2;  // a printer font
    text->Text().sizeHeight = 0x4000 | 40;
    text->AddDataToField(kDataDatabase, CLabelDbValues::kRecordSet, u"", u"name");
    text->Record().box = RECT{20, 20, 500, 70};
    label->AddFieldEx(text, 0, 0);

    conns = plat::WideFromPath(db.conns);
    if (label->NewDb().Init(conns.c_str(), conns.c_str()) != 1) throw std::runtime_error("no module session");
  }
  ~RecordLabel() {
    label.reset();
    host.printer.FreeLabelDriver(nullptr);
  }
  // Opens the record set and prints every record once.
  void Print() {
    label->Db_CloseConnection();
    if (!label->Db_OpenConnection(u"Items")) throw std::runtime_error("the record set did not open");
    label->Data().job.quantity = 1;
    if (label->PrintJob().PrintMultiDataset(0, 3, nullptr) != 1) throw std::runtime_error("the records did not print");
  }
};

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The port's file holds one label a record (its format ends with the quantity, "^PQ"),
// each with its record's name, in order.
bool Whole(const fs::path& file) {
  const std::string stream = ReadFile(file);
  long labels = 0, named = 0;
  std::size_t at = 0;
  for (std::size_t end; (end = stream.find("^PQ", at)) != std::string::npos; at = end + 3) {
    ++labels;
    const std::size_t start = stream.rfind("^XA", end);
    const std::string want = "Item number " + std::to_string(labels) + "^FS";
    if (start != std::string::npos && stream.substr(start, end - start).find(want) != std::string::npos) ++named;
  }
  if (labels == kRows && named == kRows) return true;
  std::fprintf(stderr, "PrintRecordsBench: the port's file holds %ld labels, %ld with their record's name, for %d "
                       "records: %.1500s\n", labels, named, kRows, stream.c_str());
  return false;
}

// The stream cut into its labels as the driver writes them, each ending with the line that
// ends its format after the quantity ("^PQ...^XZ").
std::vector<std::string_view> Labels(const std::string& stream) {
  std::vector<std::string_view> out;
  std::size_t from = 0;
  for (std::size_t pq = stream.find("^PQ"); pq != std::string::npos; pq = stream.find("^PQ", from)) {
    std::size_t end = stream.find("^XZ", pq);
    if (end == std::string::npos) break;
    end = stream.find('\n', end);
    end = end == std::string::npos ? stream.size() : end + 1;
    out.emplace_back(stream.data() + from, end - from);
    from = end;
  }
  if (from < stream.size()) out.emplace_back(stream.data() + from, stream.size() - from);
  return out;
}

// The floor: the rows fetched, then each label's bytes written to the file in its own write.
void FetchAndWrite(const benchutil::ItemsDatabase& db, const std::vector<std::string_view>& labels,
                   const fs::path& file) {
  if (benchutil::FetchItemsThroughDbCon(db) != kRows) throw std::runtime_error("wrong number of rows");
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("the floor's file did not open");
  for (std::string_view label : labels)
    if (::write(fd, label.data(), label.size()) != static_cast<ssize_t>(label.size())) {
      ::close(fd);
      throw std::runtime_error("the floor's write failed");
    }
  ::close(fd);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) kRows = std::max(1, std::atoi(argv[1]));
  const benchutil::ItemsDatabase db = benchutil::MakeItemsDatabase(kRows);
  const fs::path dir = benchutil::BenchFolder() / ("orvane-records-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir / "stores");
  const fs::path port = dir / "records.zpl";
  int status = 0;
  try {
    RecordLabel printed(db, dir / "stores", port);
    printed.Print();
    if (!Whole(port)) {
      status = 1;
    } else {
      const std::string stream = ReadFile(port);
      const std::vector<std::string_view> labels = Labels(stream);
      if (labels.size() != std::size_t(kRows)) throw std::runtime_error("the port's file did not cut into its labels");
      const fs::path floorFile = dir / "floor.zpl";
      auto reference = [&] {
        if (benchutil::FetchItemsThroughDbCon(db) != kRows) throw std::runtime_error("wrong number of rows");
      };
      // rounds of the three in turn, so that the machine's load weighs on each alike
      std::vector<double> fetchTimes, floorTimes, printTimes, toFetch, toFloor;
      for (int r = 0; r < kRounds; ++r) {
        fetchTimes.push_back(benchutil::NanosPerCall(reference, 1));
        floorTimes.push_back(benchutil::NanosPerCall([&] { FetchAndWrite(db, labels, floorFile); }, 1));
        printTimes.push_back(benchutil::NanosPerCall([&] { printed.Print(); }, 1));
        toFetch.push_back(printTimes.back() / fetchTimes.back());
        toFloor.push_back(printTimes.back() / floorTimes.back());
      }
      const double p = benchutil::Median(printTimes);
      std::printf("PrintRecordsBench: %d records printed as one-field labels through DrvZpl to a file port in %.0f ms "
                  "(%.1f us a label); fetching the rows through DbCon_ alone %.0f ms; ratio %.1f\n",
                  kRows, p / 1e6, p / 1e3 / kRows, benchutil::Median(fetchTimes) / 1e6, benchutil::Median(toFetch));
      std::printf("  floor (the rows fetched and the same labels written to a file, one write a label) %.0f ms; "
                  "print/floor ratio %.1f\n",
                  benchutil::Median(floorTimes) / 1e6, benchutil::Median(toFloor));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "PrintRecordsBench: %s\n", e.what());
    status = 1;
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::remove_all(db.dir, ec);
  return status;
}
