// 100,000 SQLite records printed as one-field labels into the recording fake driver: the
// label's record set is opened (every row fetched through the database connection module)
// and every record printed as a record-list entry with one label, its field printing the
// record's name through the driver's text call. The reference, measured in the same rounds,
// fetches the same rows through the module's DbCon_ entry points alone.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "bench/common/Interleaved.h"
#include "bench/common/DbConRows.h"
#include "bench/common/SqliteItems.h"
#include "engine/label/model/Label.h"
#include "engine/label/content/NewDb.h"
#include "engine/label/printer/PrinterBinding.h"
#include "engine/printing/job/PrintLabel.h"
#include "modules/dblink/entry/DbCon.h"
#include "platform/text/Codepage.h"
#include "testsupport/driver/FakeDriverSink.h"
#include "testsupport/driver/TestPrinterLabel.h"
#include "testsupport/label/TestPrintFields.h"

#include "PrinterDrivers/framework/codes/Capabilities.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRows = 100000;
constexpr int kRounds = 3;

testsupport::FakeDriverSink& Sink() { return testsupport::FakeDriverSink::Instance(); }

struct RecordLabel {
  testsupport::TestPrinterLabel host;
  CPrinterBinding binding{host.printer};
  std::unique_ptr<CLabel> label;
  testsupport::TestPrintField* field = nullptr;
  std::u16string conns;
  int texts = 0;  // texts the driver received
  std::string lastText;

  RecordLabel(const benchutil::ItemsDatabase& db, const fs::path& drivers) {
    fs::copy_file(testsupport::FakeDriverPlugin(), drivers / "PBENCH.d32", fs::copy_options::overwrite_existing);
    Sink().Reset();
    Sink().AnswerCode(PRNIO_StartPrintLabel, 1);
    Sink().Answer(subcode::Capabilities, prncap::kPrinterSerial);
    // keeps the driver's log to the job being printed, and counts the texts it got
    Sink().OnCall([this](const testsupport::DriverCall& call, PrnWord*) -> std::optional<PrnWord> {
      if (call.code == PRNIO_pText) {
        ++texts;
        lastText = call.text;
      }
      if (call.code == PRNIO_EndPrintLabel) Sink().ClearLog();
      return std::nullopt;
    });
    host.printer.SetDriverFolder(drivers);
    if (host.printer.LoadLabelDriver(u"PBENCH", nullptr) != 1) throw std::runtime_error("fake driver not loaded");
    label = std::make_unique<CLabel>(nullptr, nullptr, nullptr, nullptr);
    label->SetDriver(&binding);
    label->Data().formatDefined = 1;
    label->Record().columns = label->Record().rows = 1;
    field = new testsupport::TestPrintField(label.get(), testsupport::TestPrintField::kText, u"",
                                            RECT{10, 10, 400, 60});
    field->column = u"name";
    field->databaseNumber = 2;
    label->AddField(field, 0, 0);
    label->Data().job.lastPrinterOfSet = 1;
    conns = plat::Utf8ToUtf16(db.conns.string());
    if (label->NewDb().Init(conns.c_str(), conns.c_str()) != 1) throw std::runtime_error("no module session");
  }
  ~RecordLabel() {
    label.reset();
    host.printer.FreeLabelDriver(nullptr);
    Sink().Reset();
  }
  // Opens the record set and prints every record once; the labels the driver got.
  int Print() {
    texts = 0;
    label->Db_CloseConnection();
    if (!label->Db_OpenConnection(u"Items")) return -1;
    field->texts.clear();
    label->Data().job.quantity = 1;
    label->PrintJob().PrintMultiDataset(0, 3, nullptr);
    return texts;
  }
};

}  // namespace

int main() {
  const benchutil::ItemsDatabase db = benchutil::MakeItemsDatabase(kRows);
  const fs::path drivers = db.dir / "drivers";
  fs::create_directories(drivers);
  int status = 0;
  {
    RecordLabel printed(db, drivers);
    const int labels = printed.Print();
    if (labels != kRows || printed.lastText != "Item number " + std::to_string(kRows)) {
      std::fprintf(stderr, "PrintRecordsBench: %d labels printed (last \"%s\"), %d expected\n", labels,
                   printed.lastText.c_str(), kRows);
      status = 1;
    } else {
      auto reference = [&] {
        if (benchutil::FetchItemsThroughDbCon(db) != kRows) throw std::runtime_error("wrong number of rows");
      };
      auto engine = [&] {
        if (printed.Print() != kRows) throw std::runtime_error("wrong number of labels");
      };
      const benchutil::Interleaved m = benchutil::MeasureInterleaved(reference, engine, 1, kRounds);
      std::printf("PrintRecordsBench: %d records printed as one-field labels into the fake driver in %.0f ms "
                  "(%.1f us a label); fetching the rows through DbCon_ alone %.0f ms; ratio %.1f\n",
                  kRows, m.bNanos / 1e6, m.bNanos / 1e3 / kRows, m.aNanos / 1e6, m.ratio);
    }
  }
  std::error_code ec;
  fs::remove_all(db.dir, ec);
  return status;
}
