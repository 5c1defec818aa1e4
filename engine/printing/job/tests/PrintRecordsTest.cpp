// Record lists over a real SQLite record set, the cut entries they make, a cancelled job
// of a driving client, and records that cannot be read.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/core/util/FixedText.h"
#include "engine/core/util/WideText.h"
#include "engine/fields/FldAutonumText.h"
#include "engine/fields/FldText.h"
#include "engine/fields/TextRecord.h"
#include "engine/label/content/LabelDbValues.h"
#include "engine/label/content/NewDb.h"
#include "engine/label/tests/BoundLabel.h"
#include "engine/label/tests/CounterFileSetup.h"
#include "engine/printing/job/PrintLabel.h"
#include "engine/printing/job/tests/ZplSlotJob.h"
#include "platform/file/FileIO.h"
#include "platform/ini/Profile.h"
#include "platform/memory/GlobalMem.h"
#include "testsupport/FlockHolder.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"
#include "testsupport/db/ConnectionFile.h"
#include "testsupport/db/OdbcTestConfig.h"
#include "testsupport/label/TestPrintFields.h"
#include "testsupport/label/TestRemoteLink.h"
#include "testsupport/zpl/ZplPrinterPeer.h"
#include "testsupport/zpl/ZplRender.h"
#include "testsupport/TextConvert.h"

#include "PrinterDrivers/framework/codes/Capabilities.h"

namespace {

using labeltest::BoundLabel;
using testsupport::TestPrintField;

using namespace testsupport::text;

// Eight records in a SQLite file in the folder: id 0 to 7, a name ("R<id>" unless the names
// are given), and a label count ("5" on the first, text on the second, "1" on the others),
// under the connection "Rows" of the label's record set, whose module session opens on the
// folder.
void OpenEightRecords(CLabel& label, const std::filesystem::path& folder, const std::vector<std::string>& names = {}) {
  testsupport::db::UseTestOdbcConfig();
  const auto conns = folder / "DbSetup";
  std::filesystem::create_directories(conns);
  const auto db = folder / "rows.db";
  std::string sql = "CREATE TABLE rows(id INTEGER, name TEXT, n TEXT);";
  for (int i = 0; i < 8; ++i)
    sql += "INSERT INTO rows VALUES(" + std::to_string(i) + ",'" +
           (names.empty() ? "R" + std::to_string(i) : names.at(std::size_t(i))) + "','" +
           (i == 0 ? "5" : i == 1 ? "many" : "1") + "');";
  int status = 0;
  const std::string out = testsupport::RunCommand(
      "sqlite3 -batch " + testsupport::ShellQuote(db.string()) + " " + testsupport::ShellQuote(sql) + " 2>&1",
      &status);
  EXPECT_EQ(status, 0) << out;
  std::string error;
  EXPECT_TRUE(testsupport::db::WriteConnectionFile(
      conns, "Rows", {{"DatabaseType", "16"}, {"Filename", db.string()}, {"Tables", "rows"}},
      {{"id", "", "", ""}, {"name", "", "", ""}, {"n", "", "", "NoLabels"}}, &error))
      << error;
  EXPECT_EQ(label.NewDb().Init(W(conns.string()).c_str(), W(folder.string()).c_str()), 1);
  EXPECT_NE(label.Db_OpenConnection(u"Rows"), 0);
}

struct RecordsFixture : BoundLabel {
  explicit RecordsFixture(CSetupData* setup = nullptr) : BoundLabel(nullptr, setup) {
    Install("PREC.d32");
    EXPECT_EQ(host.printer.LoadLabelDriver(u"PREC", nullptr), 1);
    sink().AnswerCode(PRNIO_StartPrintLabel, 1);
    sink().Answer(subcode::Capabilities, prncap::kPrinterSerial);
    OpenEightRecords(*label, folder.path());
    label->Record().columns = label->Record().rows = 1;
    field = new TestPrintField(label.get(), TestPrintField::kText, u"", RECT{0, 0, 100, 40});
    field->column = u"name";
    field->databaseNumber = 2;
    // numbered per label by the engine: every label is drawn
    field->counter = 1;
    field->serialOk = 0;
    label->AddField(field, 0, 0);
    label->Data().job.lastPrinterOfSet = 1;
    sink().ClearLog();
  }
  // A printer-font counter text "Serial" from N001, with the option flags given.
  CFldAutonumText* AddCounter(std::uint8_t optionFlags) {
    RegisterCounterTextFieldType();
    auto* counter = new CFldAutonumText(label.get());
    counter->SetFieldName(u"Serial");
    counter->SetFieldContent(u"N001", u"N^^^");
    counter->Record().box = RECT{100, 100, 600, 200};
    counter->Text().fontId = 2;
    counter->Text().sizeHeight = 0x4000 | 60;
    counter->Text().optionFlags |= optionFlags;
    label->AddFieldEx(counter, 0, 0);
    // the printer takes its text: a counter the printer refused would stop the job
    sink().AnswerCode(PRNIO_pText, 1);
    return counter;
  }
  std::vector<tagLABELTOPRINT> Cut(std::vector<tagDBRECORD> records) {
    return label->PrintJob().MakeCutEntries(records);
  }
  TestPrintField* field = nullptr;
};

}  // namespace

bool operator==(const tagLABELTOPRINT& a, const tagLABELTOPRINT& b) {
  return a.record == b.record && a.quantity == b.quantity && a.cut == b.cut && a.partialPage == b.partialPage;
}
void PrintTo(const tagLABELTOPRINT& e, std::ostream* os) {
  *os << "(" << e.record << "," << e.quantity << "," << e.cut << "," << e.partialPage << ")";
}

TEST(RecordList, HostSelectionPrintsInRecordOrder) {
  RecordsFixture f;
  f.gui.OnCall([](int code, tagHOSTBLOCK* block, HostWord* answer) {
    if (code != guiif::kGetMultiDatasetData || !block) return false;
    plat::HGLOBAL h = plat::GlobalAlloc(plat::GMEM_MOVEABLE, 4 * sizeof(std::int32_t));
    auto* w = static_cast<std::int32_t*>(plat::GlobalLock(h));
    w[0] = 7, w[1] = 2, w[2] = 2, w[3] = 1;
    plat::GlobalUnlock(h);
    *reinterpret_cast<int*>(block->w[2]) = 2;
    *reinterpret_cast<plat::HGLOBAL*>(block->w[3]) = h;
    *answer = 1;
    return true;
  });
  f.label->Data().job.quantity = 1;
  EXPECT_EQ(f.label->PrintJob().PrintMultiDataset(1, 0, nullptr), 1);
  EXPECT_EQ(f.field->texts, (std::vector<std::u16string>{u"R2", u"R7", u"R7"}));
}

TEST(RecordList, EveryRecordAndLabelCountColumn) {
  struct Case {
    int source;
    int quantity;
    std::size_t labels;
    std::vector<std::u16string> first;
  } cases[] = {
      // every record with the job's quantity
      {3, 2, 16, {u"R0", u"R0", u"R1", u"R1"}},
      // the label count column: "5" x 2 = 10, text gives none, "1" x 2 = 2 for the others
      {1, 2, 10 + 6 * 2, {u"R0", u"R0", u"R0", u"R0", u"R0", u"R0", u"R0", u"R0", u"R0", u"R0", u"R2"}},
  };
  for (const Case& c : cases) {
    RecordsFixture f;
    f.label->Data().job.quantity = c.quantity;
    EXPECT_EQ(f.label->PrintJob().PrintMultiDataset(0, c.source, nullptr), 1);
    ASSERT_EQ(f.field->texts.size(), c.labels) << c.source;
    EXPECT_EQ(std::vector<std::u16string>(f.field->texts.begin(), f.field->texts.begin() + c.first.size()), c.first);
    // the record set is back on the record it started on
    EXPECT_EQ(f.label->Db_GetCurRecord(), 0);
    EXPECT_EQ(f.label->Data().job.quantity, c.quantity);
  }
}

TEST(RecordList, MultiUpPagesCollectRecordsAndTheLastPartPageIsFlushed) {
  RecordsFixture f;
  f.label->Record().columns = 2;
  f.label->Record().width = 100;
  f.label->Record().horPitch = 120;
  f.label->Record().height = f.label->Record().verPitch = 50;
  f.gui.OnCall([](int code, tagHOSTBLOCK* block, HostWord* answer) {
    if (code != guiif::kGetMultiDatasetData || !block) return false;
    plat::HGLOBAL h = plat::GlobalAlloc(plat::GMEM_MOVEABLE, 6 * sizeof(std::int32_t));
    auto* w = static_cast<std::int32_t*>(plat::GlobalLock(h));
    w[0] = 0, w[1] = 1, w[2] = 1, w[3] = 2, w[4] = 2, w[5] = 2;
    plat::GlobalUnlock(h);
    *reinterpret_cast<int*>(block->w[2]) = 3;
    *reinterpret_cast<plat::HGLOBAL*>(block->w[3]) = h;
    *answer = 1;
    return true;
  });
  f.label->Data().job.quantity = 1;
  EXPECT_EQ(f.label->PrintJob().PrintMultiDataset(1, 0, nullptr), 1);
  // pages of two cells: (R0, R1), (R1, R2), and the last half page flushed at the end
  EXPECT_EQ(f.field->texts, (std::vector<std::u16string>{u"R0", u"R1", u"R1", u"R2", u"R2"}));
  std::vector<std::vector<int>> jobs;  // left edges of the texts of each driver job
  for (const auto& c : RecordsFixture::sink().Calls()) {
    if (c.code == PRNIO_StartPrintLabel) jobs.emplace_back();
    if (c.code == PRNIO_pText && !jobs.empty()) {
      RECT r{};
      std::memcpy(&r, c.record.data(), std::min(sizeof r, c.record.size()));
      jobs.back().push_back(r.left);
    }
  }
  // the second cell lies one pitch (120 tenths, 96 dots) to the right
  EXPECT_EQ(jobs, (std::vector<std::vector<int>>{{0, 96}, {0, 96}, {0}}));
  // the label is itself again
  EXPECT_EQ(f.label->GetNumberOfFields(), 1);
  EXPECT_EQ(f.label->Record().columns, 2);
}

TEST(RecordList, CutEntries) {
  RecordsFixture f;
  tagPRINT_JOB& j = f.label->Data().job;
  j.cutAfterNo = 3;
  EXPECT_EQ(f.Cut({{0, 2}, {1, 4}}),
            (std::vector<tagLABELTOPRINT>{{0, 2, 0, 0}, {1, 1, 1, 0}, {1, 3, 3, 0}}));
  j.cutAfterNo = 0;
  j.cutAfterRecord = 1;
  EXPECT_EQ(f.Cut({{0, 1}, {1, 2}, {2, 3}}),
            (std::vector<tagLABELTOPRINT>{{0, 1, 1, 0}, {1, 2, 1, 0}, {2, 3, 1, 0}}));
  j.cutAfterRecord = 0;
  EXPECT_EQ(f.Cut({{0, 1}, {1, 0}, {2, 3}}), (std::vector<tagLABELTOPRINT>{{0, 1, 0, 0}, {2, 3, 0, 0}}));
  // a last record that ends before the cut flushes its partial page
  j.cutAfterNo = 4;
  EXPECT_EQ(f.Cut({{0, 2}, {1, 1}}), (std::vector<tagLABELTOPRINT>{{0, 2, 0, 0}, {1, 1, 1, 1}}));
}

TEST(RecordList, AnUnreadableRecordIsReportedNotPrinted) {
  RecordsFixture f;
  f.gui.OnCall([](int code, tagHOSTBLOCK* block, HostWord* answer) {
    if (code != guiif::kGetMultiDatasetData || !block) return false;
    plat::HGLOBAL h = plat::GlobalAlloc(plat::GMEM_MOVEABLE, 4 * sizeof(std::int32_t));
    auto* w = static_cast<std::int32_t*>(plat::GlobalLock(h));
    w[0] = 99, w[1] = 1, w[2] = 3, w[3] = 1;
    plat::GlobalUnlock(h);
    *reinterpret_cast<int*>(block->w[2]) = 2;
    *reinterpret_cast<plat::HGLOBAL*>(block->w[3]) = h;
    *answer = 1;
    return true;
  });
  std::vector<std::u16string> errors;
  f.label->Data().job.quantity = 1;
  f.label->Data().job.printDialogShown = 1;
  f.label->PrintJob().PrintMultiDataset(1, 0, nullptr);
  EXPECT_EQ(f.field->texts, std::vector<std::u16string>{u"R3"});
  int messages = 0;
  for (const auto& call : f.gui.Calls()) messages += call.code == guiif::kDisplayErrorMessage;
  EXPECT_EQ(messages, 1);
  // the record printed first still hands the driver its parameters
  int parameters = 0;
  for (const auto& call : f.sink().Calls()) parameters += call.code == 30 && call.subCode == subcode::DriverParameters;
  EXPECT_EQ(parameters, 1);
}

TEST(ClientJob, CancelSendsAbortedAndMovesCountersOnlyForLabelsSent) {
  testsupport::TestRemoteLink link;  // outlives the label, which ends its conversations
  BoundLabel b;
  b.Install("PCAN.d32");
  ASSERT_EQ(b.host.printer.LoadLabelDriver(u"PCAN", nullptr), 1);
  BoundLabel::sink().AnswerCode(PRNIO_StartPrintLabel, 1);
  b.label->SetRemoteLink(&link);
  b.label->Record().columns = b.label->Record().rows = 1;
  auto* field = new TestPrintField(b.label.get(), TestPrintField::kText, u"C", RECT{0, 0, 100, 40});
  field->counter = 1;
  field->serialOk = 0;
  b.label->AddField(field, 0, 0);
  tagPRINT_JOB& j = b.label->Data().job;
  j.externalPrint = 1;
  j.externalQuantity = 5;
  ovn::CopyStringW(j.replyServer, u"Client", kReplyNameChars);
  j.lastPrinterOfSet = 1;
  int asked = 0;
  b.gui.OnCall([&](int code, tagHOSTBLOCK* block, HostWord*) {
    // the host's cancel: the third label's first field finds the job stopped
    if (code == guiif::kTestCancelPrint && ++asked == 3) reinterpret_cast<tagPRINT_JOB*>(block->w[0])->stopRequest = 1;
    return false;
  });
  BoundLabel::sink().ClearLog();
  b.label->DoPrintCommand(0, nullptr, nullptr, 0);

  EXPECT_EQ(link.sent, std::vector<std::string>{"PRINTFINISHED ABORTED"});
  int starts = 0, ends = 0;
  for (const auto& c : BoundLabel::sink().Calls()) {
    starts += c.code == PRNIO_StartPrintLabel;
    ends += c.code == PRNIO_EndPrintLabel;
  }
  EXPECT_EQ(starts, 3);
  EXPECT_EQ(ends, 3);  // the stopped job was ended too
  EXPECT_EQ(field->texts.size(), 2u);
  // a series moves its counters once at its end, by the labels that went out
  EXPECT_EQ(field->steps, (std::vector<int>{2}));
  // the next job prints its first pass again
  link.sent.clear();
  asked = -100;
  field->texts.clear();
  b.label->DoPrintCommand(0, nullptr, nullptr, 0);
  EXPECT_EQ(field->texts.size(), 5u);
  EXPECT_EQ(link.sent, std::vector<std::string>{"PRINTFINISHED"});
  // a job whose field could not print sent its labels incomplete: it is reported aborted
  link.sent.clear();
  field->failPrint = 1;
  b.label->DoPrintCommand(0, nullptr, nullptr, 0);
  EXPECT_EQ(link.sent, std::vector<std::string>{"PRINTFINISHED ABORTED"});
}

TEST(ClientJob, AJobStartedWhileAnotherPrintsIsReportedAborted) {
  testsupport::TestRemoteLink link;  // outlives the label, which ends its conversations
  BoundLabel a, b;
  a.Install("PNSA.d32");
  ASSERT_EQ(a.host.printer.LoadLabelDriver(u"PNSA", nullptr), 1);
  b.Install("PNSB.d32");
  ASSERT_EQ(b.host.printer.LoadLabelDriver(u"PNSB", nullptr), 1);
  BoundLabel::sink().AnswerCode(PRNIO_StartPrintLabel, 1);
  auto* first = new TestPrintField(a.label.get(), TestPrintField::kText, u"A", RECT{0, 0, 100, 40});
  auto* second = new TestPrintField(b.label.get(), TestPrintField::kText, u"B", RECT{0, 0, 100, 40});
  a.label->AddField(first, 0, 0);
  b.label->AddField(second, 0, 0);
  a.label->Data().job.quantity = 1;
  b.label->SetRemoteLink(&link);
  tagPRINT_JOB& jb = b.label->Data().job;
  jb.externalPrint = 1;
  jb.externalQuantity = 1;
  ovn::CopyStringW(jb.replyServer, u"Client", kReplyNameChars);
  int nested = -1;
  // the host starts the client's job while the first label's fields are being drawn
  a.gui.OnCall([&](int code, tagHOSTBLOCK*, HostWord*) {
    if (code == guiif::kTestCancelPrint && nested < 0) nested = b.label->PrintJob().StartPrintDialog(nullptr, 1);
    return false;
  });
  EXPECT_EQ(a.label->PrintJob().StartPrintDialog(nullptr, 1), 1);
  EXPECT_EQ(first->texts.size(), 1u);
  EXPECT_TRUE(second->texts.empty());
  EXPECT_EQ(link.sent, std::vector<std::string>{"PRINTFINISHED ABORTED"});
}

// The end notice of a client's job goes to the label's own server names, those CLIENTNAME
// sets, also on a label that never had the copy a saved file keeps.
TEST(ClientJob, EndNoticeGoesToTheLabelsOwnServerNames) {
  testsupport::TestRemoteLink link;  // outlives the label, which ends its conversations
  BoundLabel b;
  b.Install("PRPL.d32");
  ASSERT_EQ(b.host.printer.LoadLabelDriver(u"PRPL", nullptr), 1);
  BoundLabel::sink().AnswerCode(PRNIO_StartPrintLabel, 1);
  b.label->SetRemoteLink(&link);
  b.label->Record().columns = b.label->Record().rows = 1;
  b.label->AddField(new TestPrintField(b.label.get(), TestPrintField::kText, u"C", RECT{0, 0, 100, 40}), 0, 0);
  b.label->InitDatabaseServerNames();
  b.label->PutExternalDbConnectionNamesIntoLabel(u"SrvA", u"TopicB", nullptr);
  ASSERT_EQ(b.label->Extra().dbServer[kFirstServerPair][0], 0);
  tagPRINT_JOB& j = b.label->Data().job;
  j.externalPrint = 1;
  j.externalQuantity = 1;
  j.lastPrinterOfSet = 1;
  b.label->DoPrintCommand(0, nullptr, nullptr, 0);
  EXPECT_EQ(link.sent, std::vector<std::string>{"PRINTFINISHED"});
  EXPECT_EQ(link.servers, std::vector<std::u16string>{u"SrvA/TopicB"});
}

// A cut at the end of the job takes the number of records as the interval in pages.
TEST(RecordList, ACutAtTheEndOfTheJobTakesTheRecordCountAsInterval) {
  RecordsFixture f;
  tagPRINT_JOB& j = f.label->Data().job;
  j.cutAfterPrint = 1;
  j.cutAfterNo = 5;  // not used while the cut is at the end
  EXPECT_EQ(f.Cut({{0, 2}, {1, 1}, {2, 3}}),
            (std::vector<tagLABELTOPRINT>{{0, 2, 0, 0}, {1, 1, 1, 0}, {2, 3, 3, 0}}));
  EXPECT_EQ(f.Cut({{4, 1}, {6, 1}, {7, 0}}), (std::vector<tagLABELTOPRINT>{{4, 1, 0, 0}, {6, 1, 1, 0}}));
  // over a page of two: two records are an interval of four labels, the last ends a half page
  f.label->Record().columns = 2;
  EXPECT_EQ(f.Cut({{0, 1}, {1, 1}}), (std::vector<tagLABELTOPRINT>{{0, 1, 0, 0}, {1, 1, 1, 1}}));
  f.label->Record().columns = 1;

  // printed: the driver hears the cut with the entries' jobs; the settings are back after
  f.gui.OnCall([](int code, tagHOSTBLOCK* block, HostWord* answer) {
    if (code != guiif::kGetMultiDatasetData || !block) return false;
    plat::HGLOBAL h = plat::GlobalAlloc(plat::GMEM_MOVEABLE, 6 * sizeof(std::int32_t));
    auto* w = static_cast<std::int32_t*>(plat::GlobalLock(h));
    w[0] = 0, w[1] = 2, w[2] = 1, w[3] = 1, w[4] = 2, w[5] = 3;
    plat::GlobalUnlock(h);
    *reinterpret_cast<int*>(block->w[2]) = 3;
    *reinterpret_cast<plat::HGLOBAL*>(block->w[3]) = h;
    *answer = 1;
    return true;
  });
  j.quantity = 1;
  EXPECT_EQ(f.label->PrintJob().PrintMultiDataset(1, 0, nullptr), 1);
  EXPECT_EQ(f.field->texts, (std::vector<std::u16string>{u"R0", u"R0", u"R1", u"R2", u"R2", u"R2"}));
  std::vector<PrnWord> cuts;
  for (const auto& c : RecordsFixture::sink().Calls())
    if (c.code == PRNIO_StartPrintLabel) cuts.push_back(c.args[8]);
  // one job an entry; the second ends on the interval, the third counts three labels to its cut
  EXPECT_EQ(cuts, (std::vector<PrnWord>{0, 1, 0}));
  EXPECT_EQ(j.cutAfterPrint, 1);
  EXPECT_EQ(j.cutAfterRecord, 0);
}

// A notice is at most 500 bytes: a longer one is cut, never sent empty.
TEST(ClientJob, ALongNoticeIsCutTo500Bytes) {
  testsupport::TestRemoteLink link;  // outlives the label, which ends its conversations
  BoundLabel b;
  b.label->SetRemoteLink(&link);
  b.label->SendNamedPipeCommandToClient((std::u16string(599, u'B') + u"\u00e9").c_str());
  b.label->SendNamedPipeCommandToClient(u"PRINTFINISHED");
  EXPECT_EQ(link.sent, (std::vector<std::string>{std::string(500, 'B'), "PRINTFINISHED"}));
}

// A counter of a record list numbers every label once: with two labels a record, the
// sixteen labels of eight records carry sixteen values, none twice, and a counter that keeps
// its value ends past the last.
TEST(RecordList, ACounterNumbersEveryLabelOnce) {
  RecordsFixture f;
  std::vector<std::string> texts;
  BoundLabel::sink().OnCall([&texts](const testsupport::DriverCall& call, PrnWord*) -> std::optional<PrnWord> {
    if (call.code == PRNIO_pText && call.text.rfind("N", 0) == 0) texts.push_back(call.text);
    return std::nullopt;
  });
  CFldAutonumText* counter = f.AddCounter(kOptUpdateToDisk);  // the counter keeps its value
  f.label->Data().job.quantity = 2;
  EXPECT_EQ(f.label->PrintJob().PrintMultiDataset(0, 3, nullptr), 1);
  std::vector<std::string> expected;
  for (int n = 1; n <= 16; ++n) expected.push_back("N0" + std::string(n < 10 ? "0" : "") + std::to_string(n));
  EXPECT_EQ(texts, expected);
  EXPECT_EQ(W(std::string("N017")), counter->GetFieldContent());
}

// A global counter of a record list, one label a record (a series of one-label passes
// whose count starts again at each record), each pass's save after it finding the
// constants file locked by another process: the eight labels still carry eight values, and
// the file holds the one after the last.
TEST(RecordList, AGlobalCounterTakesANewValueEveryRecordWhileTheFileStaysLocked) {
  labeltest::CounterFileSetup counters;
  RecordsFixture f(&counters.setup);
  f.label->SetCounterLockWait(std::chrono::milliseconds(200));
  const std::string ini = counters.File();
  std::optional<testsupport::FlockHolder> holder;
  int savesLocked = 0;
  std::vector<std::string> texts;
  BoundLabel::sink().OnCall([&](const testsupport::DriverCall& call, PrnWord*) -> std::optional<PrnWord> {
    if (call.code == PRNIO_pText && call.text.rfind("N", 0) == 0) texts.push_back(call.text);
    // the other process holds the file from each pass's end to the next pass's start
    if (call.code == PRNIO_EndPrintLabel && !holder) {
      holder.emplace(ini + ".lock");
      savesLocked += holder->Held() ? 1 : 0;
    }
    if (call.code == PRNIO_StartPrintLabel) holder.reset();
    return std::nullopt;
  });
  f.AddCounter(kOptGlobalCounter);
  f.label->Data().job.quantity = 1;
  EXPECT_EQ(f.label->PrintJob().PrintMultiDataset(0, 3, nullptr), 1);
  holder.reset();
  EXPECT_EQ(savesLocked, 8);
  EXPECT_EQ(texts, (std::vector<std::string>{"N001", "N002", "N003", "N004", "N005", "N006", "N007", "N008"}));
  EXPECT_EQ(plat::ini::Get(ini, "Serial", "Value", ""), "N009");
}

namespace {
// The label of a ZPL slot job with a printer-font text of each record's name, over the
// eight records (named as given, else "R<id>"), printing every record with the quantity
// given.
void PrepareRecordNames(printjobtest::ZplSlotJob& job, int quantity, const std::vector<std::string>& names = {}) {
  CLabel& label = job.Label();
  label.Record().columns = label.Record().rows = 1;
  job.Load();
  ASSERT_EQ(label.GetDefaultPrinterPortEx(label.Record()), 1);
  RegisterTextFieldTypes();
  auto* text = new CFldText(&label);
  text->Text().fontId = 2;
  text->Text().sizeHeight = 0x4000 | 40;
  text->AddDataToField(kDataDatabase, CLabelDbValues::kRecordSet, u"", u"name");
  text->Record().box = RECT{20, 20, 500, 70};
  label.AddFieldEx(text, 0, 0);
  OpenEightRecords(label, job.b->folder.path(), names);
  label.Data().job.lastPrinterOfSet = 1;
  label.Data().job.quantity = quantity;
}
}  // namespace

// Every record printed through the ZPL driver on a printer peer, the printer slot naming
// the driver and the peer's port: a printer-font text takes each record's name from the
// record set, and the labels arrive in record order over one connection, each with the
// job's quantity.
TEST(RecordList, EveryRecordReachesAZplPrinterWithItsOwnName) {
  testsupport::ZplPrinterPeer printer;
  printjobtest::ZplSlotJob job(printer.PortName());
  ASSERT_TRUE(job.setup.opened);
  CLabel& label = job.Label();
  PrepareRecordNames(job, 2);
  if (HasFatalFailure()) return;

  EXPECT_EQ(label.PrintJob().PrintMultiDataset(0, 3, nullptr), 1);
  ASSERT_TRUE(printer.WaitForConnectionsEnded(1));
  EXPECT_EQ(printer.Connections(), 1);
  EXPECT_TRUE(printer.Refusals().empty()) << printer.RefusalText();
  const std::vector<testsupport::ZplPrintedFormat> formats = printer.Printed();
  ASSERT_EQ(formats.size(), 8u) << printer.Received();
  for (std::size_t i = 0; i < formats.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(formats[i].fieldData, std::vector<std::string>{"R" + std::to_string(i)}) << formats[i].received;
    EXPECT_EQ(formats[i].quantity, 2);
  }
  EXPECT_EQ(label.Db_GetCurRecord(), 0);
  EXPECT_EQ(label.Data().job.quantity, 2);
}

// A text taking its value from a record's automatically sized text (which prints the value
// it is widened to) prints the record's value, record after record, as that text does.
TEST(RecordList, AFieldFollowingARecordsTextPrintsEachRecordsValue) {
  testsupport::ZplPrinterPeer printer;
  printjobtest::ZplSlotJob job(printer.PortName());
  ASSERT_TRUE(job.setup.opened);
  CLabel& label = job.Label();
  PrepareRecordNames(job, 1);
  if (HasFatalFailure()) return;
  auto* named = new CFldText(&label);
  named->SetFieldName(u"Name");
  named->Text().fontId = 2;
  named->Text().sizeHeight = 0x4000 | 30;
  named->AddDataToField(kDataDatabase, CLabelDbValues::kRecordSet, u"", u"name");
  named->Record().box = RECT{20, 100, 500, 140};
  label.AddFieldEx(named, 0, 0);
  auto* follows = new CFldText(&label);
  follows->SetFieldName(u"Follows");
  follows->Text().fontId = 2;
  follows->Text().sizeHeight = 0x4000 | 30;
  follows->Text().dataSource = kDataOtherFields;
  fixedtext::Store(follows->Text().dataName, u"Name");
  follows->Record().box = RECT{20, 160, 500, 200};
  label.AddFieldEx(follows, 0, 0);

  EXPECT_EQ(label.PrintJob().PrintMultiDataset(0, 3, nullptr), 1);
  ASSERT_TRUE(printer.WaitForConnectionsEnded(1));
  EXPECT_TRUE(printer.Refusals().empty()) << printer.RefusalText();
  const std::vector<testsupport::ZplPrintedFormat> formats = printer.Printed();
  ASSERT_EQ(formats.size(), 8u) << printer.Received();
  for (std::size_t i = 0; i < formats.size(); ++i) {
    SCOPED_TRACE(i);
    const std::string name = "R" + std::to_string(i);
    EXPECT_EQ(formats[i].fieldData, (std::vector<std::string>{name, name, name})) << formats[i].received;
  }
}

// The whole stream a records job writes through the ZPL driver to a file port, byte for
// byte: the job's set-up, then one format a record, each with its record's name.
TEST(RecordList, TheStreamOfARecordsJobThroughTheZplDriver) {
  testsupport::TempFolder out;
  const std::filesystem::path port = out.path() / "records.zpl";
  printjobtest::ZplSlotJob job(port.string());
  ASSERT_TRUE(job.setup.opened);
  CLabel& label = job.Label();
  PrepareRecordNames(job, 2);
  if (HasFatalFailure()) return;
  auto* fixed = new CFldText(&label);
  fixed->Text().fontId = 2;
  fixed->Text().sizeHeight = 0x4000 | 30;
  fixed->SetFieldContent(u"Fixed", u"");
  fixed->Record().box = RECT{20, 120, 300, 160};
  label.AddFieldEx(fixed, 0, 0);

  EXPECT_EQ(label.PrintJob().PrintMultiDataset(0, 3, nullptr), 1);
  const std::string stream = testsupport::ReadAll(port);
  // every record is a job of its own: the job's head, the first with the driver's set-up
  std::string want;
  for (int i = 0; i < 8; ++i) {
    want += "^XA^PON^XZ\r\n^XA^SZ2~TA000\r\n~JSN\r\n^JMA^PW360^LL180^XZ\r\n";
    if (i == 0) want += "^XA^MNY^XZ\r\n^XA^CI0^XZ\r\n";
    want += "^XA^FO13,13^AAN,27,5^FVR" + std::to_string(i) + "^FS\r\n^FO13,73^AAN,18,5^FDFixed^FS\r\n^PQ2,0,0,N^XZ\r\n";
  }
  EXPECT_EQ(stream, want);
}

// A TrueType text of each record's name goes as a picture of the box its own name is
// measured to, however long the name before it was: the same name makes the same picture
// in every record, a longer one a wider picture.
TEST(RecordList, EveryRecordsTrueTypeNameIsMeasuredForItself) {
  testsupport::TempFolder out;
  const std::filesystem::path port = out.path() / "records.zpl";
  printjobtest::ZplSlotJob job(port.string());
  ASSERT_TRUE(job.setup.opened);
  CLabel& label = job.Label();
  const std::vector<std::string> names = {"A", "ABCDEFG", "A", "ABC", "ABCDEFG", "ABC", "AB", "AB"};
  PrepareRecordNames(job, 1, names);
  if (HasFatalFailure()) return;
  auto* text = dynamic_cast<CFldText*>(label.FieldList().FldGetFirstField());
  ASSERT_NE(text, nullptr);
  text->Text().fontId = 0;
  fixedtext::Store(text->Text().ttFontName, u"Liberation Sans");

  EXPECT_EQ(label.PrintJob().PrintMultiDataset(0, 3, nullptr), 1);
  const std::string stream = testsupport::ReadAll(port);
  // each record's picture: its bytes a row and its rows, stored and then recalled
  const std::regex stored(R"(~DG(\w+),(\d+),(\d+),([^~^]*)\^XA\^FO\d+,\d+\^XG\1,1,1\^FS)");
  std::vector<std::pair<int, std::string>> pictures;
  for (auto m = std::sregex_iterator(stream.begin(), stream.end(), stored); m != std::sregex_iterator(); ++m)
    pictures.emplace_back(std::stoi((*m)[3]), (*m)[4]);
  ASSERT_EQ(pictures.size(), names.size()) << stream.substr(0, 3000);
  std::map<std::string, std::pair<int, std::string>> pictureOf;
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(i);
    const auto known = pictureOf.emplace(names[i], pictures[i]).first;
    EXPECT_EQ(pictures[i], known->second) << "the picture of the same name in a record before";
  }
  EXPECT_LT(pictureOf["A"].first, pictureOf["AB"].first);
  EXPECT_LT(pictureOf["AB"].first, pictureOf["ABC"].first);
  EXPECT_LT(pictureOf["ABC"].first, pictureOf["ABCDEFG"].first);
}

// With the print log on, every record's print line names the driver the label prints with.
TEST(RecordList, ThePrintLogNamesTheDriverOfEveryRecord) {
  testsupport::TempFolder out;
  printjobtest::ZplSlotJob job((out.path() / "records.zpl").string());
  ASSERT_TRUE(job.setup.opened);
  auto& setup = job.setup.setup.Data();
  const std::u16string logFile = W((out.path() / "print.log").string());
  ovn::CopyStringW(setup.LogFile, logFile.c_str(), int(std::size(setup.LogFile)));
  setup.LogPrint = setup.LogPrinter = 1;
  CLabel& label = job.Label();
  PrepareRecordNames(job, 1);
  if (HasFatalFailure()) return;

  EXPECT_EQ(label.PrintJob().PrintMultiDataset(0, 3, nullptr), 1);
  std::ifstream in(out.path() / "print.log", std::ios::binary);
  int lines = 0, named = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("\"Print\",", 0) != 0) continue;
    ++lines;
    if (line.find(",\"DrvZpl.D32\",") != std::string::npos) ++named;
  }
  EXPECT_EQ(lines, 8);
  EXPECT_EQ(named, 8);
}

namespace {
// Names that repeat, that differ only in length, an empty one and names outside ASCII.
const std::vector<std::string> kMixedNames = {"R0", "R0", "R00", "", "Z\xC3\xBCrich", "R0", "R", "\xC3\x86r\xC3\xB8-7"};
}  // namespace

// Printer-font texts (one of them of fixed length) and a TrueType text of every record's
// name, byte for byte: each record's own value, however the values before it were.
TEST(RecordList, TheStreamOfRepeatingEmptyAndWideNames) {
  testsupport::TempFolder out;
  const std::filesystem::path port = out.path() / "records.zpl";
  printjobtest::ZplSlotJob job(port.string());
  ASSERT_TRUE(job.setup.opened);
  CLabel& label = job.Label();
  PrepareRecordNames(job, 1, kMixedNames);
  if (HasFatalFailure()) return;
  auto* tt = new CFldText(&label);
  tt->Text().fontId = 0;
  fixedtext::Store(tt->Text().ttFontName, u"Liberation Sans");
  tt->AddDataToField(kDataDatabase, CLabelDbValues::kRecordSet, u"", u"name");
  tt->Record().box = RECT{20, 120, 300, 170};
  label.AddFieldEx(tt, 0, 0);
  // a box of fixed length keeps its extent and prints the value its refresh took
  auto* fixedLength = new CFldText(&label);
  fixedLength->Text().fontId = 2;
  fixedLength->Text().sizeHeight = 0x4000 | 30;
  fixedLength->Text().optionFlags |= kOptFixedLength;
  fixedLength->AddDataToField(kDataDatabase, CLabelDbValues::kRecordSet, u"", u"name");
  fixedLength->Record().box = RECT{20, 200, 500, 240};
  label.AddFieldEx(fixedLength, 0, 0);

  EXPECT_EQ(label.PrintJob().PrintMultiDataset(0, 3, nullptr), 1);
  // recorded from a build that took every value afresh at each step
  const std::string want = testsupport::ReadAll(std::filesystem::path(OVN_TEST_SOURCE_DIR) / "data" / "records-mixed-names.zpl");
  ASSERT_FALSE(want.empty());
  EXPECT_EQ(testsupport::ReadAll(port), want);
}

// The current record printed three times: as read, with its name edited in the record set
// after the first print, and as read again (the end of a job reads its record anew).
TEST(RecordList, AValueEditedInTheRecordSetBetweenTwoPrintsOfTheSameRecord) {
  testsupport::TempFolder out;
  const std::filesystem::path port = out.path() / "records.zpl";
  printjobtest::ZplSlotJob job(port.string());
  ASSERT_TRUE(job.setup.opened);
  CLabel& label = job.Label();
  PrepareRecordNames(job, 1);
  if (HasFatalFailure()) return;
  ASSERT_EQ(label.Db_ReadGivenRecord(3), 1);
  // the print dialog answers: print the current record
  job.b->guiAnswers[guiif::kPrintDialog] = 1;
  label.Data().job.databaseMode = 0;

  std::string stream;
  const auto print = [&] {
    job.Print(1);
    stream += testsupport::ReadAll(port);
  };
  print();
  label.NewDb().PutRawRowDataIntoRecord(u"3|Edited|1");
  print();
  print();
  // each print a job of its own, the port's file written anew
  std::string want;
  for (const char* name : {"R3", "Edited", "R3"})
    want += std::string("^XA^PON^XZ\r\n^XA^SZ2~TA000\r\n~JSN\r\n^JMA^PW360^LL180^XZ\r\n^XA^MNY^XZ\r\n^XA^CI0^XZ\r\n"
                        "^XA^FO13,13^AAN,27,5^FV") +
            name + "^FS\r\n^PQ1,0,0,N^XZ\r\n";
  EXPECT_EQ(stream, want);
}

namespace {
// The eight records' label with a printer-font text of the name column ("R0", "R1", an
// empty name, two outside ASCII and a repeated one), on record 0.
struct NamedRecords {
  NamedRecords() : job((out.path() / "records.zpl").string()) {
    PrepareRecordNames(job, 1, {"R0", "R1", "", "Z\xC3\xBCrich", "R4", "R4", "\xC3\x86r\xC3\xB8", "R7"});
  }
  CFldText& Text() { return *dynamic_cast<CFldText*>(job.Label().FieldList().FldGetFirstField()); }
  // What a text of these settings fetches that never fetched before.
  std::pair<int, std::u16string> Fresh(const CFldText& like) {
    CFldText fresh(&job.Label());
    fresh.Text() = like.Text();
    std::u16string value;
    const int result = fresh.FetchDatabaseValue(value);
    return {result, value};
  }
  testsupport::TempFolder out;
  printjobtest::ZplSlotJob job;
};
}  // namespace

// A text that fetched its record's value fetches, after any change of the current record's
// values or of its own column, format, encoding or database, what a text that never fetched
// does.
TEST(RecordSetValues, EveryChangeOfTheCurrentValueReachesATextThatFetchedBefore) {
  struct Case {
    const char* what;
    int start;  // the record fetched before the change
    std::function<void(CLabel&, CFldText&)> change;
    bool sameValue = false;  // the change leaves the value as it was
  };
  const auto sql = [](CLabel& label, const char16_t* statement) {
    EXPECT_NE(label.NewDb().ExecuteQueryNoDataReturn(statement), 0);
  };
  const auto fetch = [](CFldText& text) {
    std::u16string value;
    EXPECT_GE(text.FetchDatabaseValue(value), 0);
  };
  const std::vector<Case> cases = {
      {"the next record", 0, [](CLabel& l, CFldText&) { EXPECT_EQ(l.Db_ReadNextRecord(), 1); }},
      {"the next record, empty", 1, [](CLabel& l, CFldText&) { EXPECT_EQ(l.Db_ReadNextRecord(), 1); }},
      {"the previous record", 4, [](CLabel& l, CFldText&) { EXPECT_EQ(l.Db_ReadPreviousRecord(), 1); }},
      {"the same value in the next record", 4, [](CLabel& l, CFldText&) { EXPECT_EQ(l.Db_ReadNextRecord(), 1); },
       true},
      {"the last record", 0, [](CLabel& l, CFldText&) { EXPECT_EQ(l.Db_ReadLastRecord(), 1); }},
      {"a given record", 0, [](CLabel& l, CFldText&) { EXPECT_EQ(l.Db_ReadGivenRecord(6), 1); }},
      {"the first record", 5, [](CLabel& l, CFldText&) { EXPECT_EQ(l.Db_ReadFirstRecord(), 1); }},
      {"the first record of the query run again", 0,
       [&](CLabel& l, CFldText&) {
         sql(l, u"UPDATE rows SET name='Queried' WHERE id=0");
         EXPECT_EQ(l.NewDb().ReadFirstRecord(1), 1);
       }},
      {"a value edited in place", 0, [](CLabel& l, CFldText&) { l.NewDb().PutRawRowDataIntoRecord(u"0|Edited|1"); }},
      {"a value edited to empty", 0, [](CLabel& l, CFldText&) { l.NewDb().PutRawRowDataIntoRecord(u"0||1"); }},
      {"the record read again after an edit", 0,
       [&](CLabel& l, CFldText& t) {
         l.NewDb().PutRawRowDataIntoRecord(u"0|Edited|1");
         fetch(t);
         EXPECT_EQ(l.Db_ReadGivenRecord(0), 1);
       },
       true},
      {"the records fetched again", 0,
       [&](CLabel& l, CFldText&) {
         sql(l, u"UPDATE rows SET name='Updated' WHERE id=0");
         EXPECT_NE(l.NewDb().RefillAllBufferedRecords(u"Rows"), 0);
       }},
      {"the connection opened again", 0,
       [&](CLabel& l, CFldText&) {
         sql(l, u"UPDATE rows SET name='Reopened' WHERE id=0");
         EXPECT_NE(l.Db_OpenConnection(u"Rows"), 0);
       }},
      {"the connection closed", 0, [](CLabel& l, CFldText&) { l.Db_CloseConnection(); }},
      {"a query's columns", 0,
       [](CLabel& l, CFldText&) { EXPECT_NE(l.NewDb().ExecuteQueryReturnData(u"SELECT id AS name FROM rows"), 0); }},
      {"columns set by hand", 0, [](CLabel& l, CFldText&) { l.NewDb().SetColumnsForTest({u"id", u"n", u"name"}); }},
      {"the field's column", 0, [](CLabel&, CFldText& t) { fixedtext::Store(t.Text().dataName, u"id"); }},
      {"the field's format", 0, [](CLabel&, CFldText& t) { fixedtext::Store(t.Text().format, u"##########"); }},
      {"the field's encoding", 3, [](CLabel&, CFldText& t) { t.Text().styleFlags |= kStyUtf8Database; }},
      {"the field's database", 0, [](CLabel&, CFldText& t) { t.Text().databaseNumber = 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NamedRecords records;
    if (HasFatalFailure()) return;
    CLabel& label = records.job.Label();
    CFldText& text = records.Text();
    ASSERT_EQ(label.Db_ReadGivenRecord(c.start), 1);
    const std::pair<int, std::u16string> before = records.Fresh(text);
    std::u16string value;
    ASSERT_EQ(text.FetchDatabaseValue(value), before.first);
    ASSERT_EQ(value, before.second);
    c.change(label, text);
    const std::pair<int, std::u16string> want = records.Fresh(text);
    EXPECT_EQ(want == before, c.sameValue) << N(want.second);
    // the first fetch after the change and the one after it
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(text.FetchDatabaseValue(value), want.first);
      EXPECT_EQ(value, want.second);
    }
  }
}

// The column walk of the record set ("__1Name", then "__2Name") answers the next column name
// at every fetch, the first again when asked again.
TEST(RecordSetValues, AColumnWalkAnswersTheNextNameAtEveryFetch) {
  NamedRecords records;
  if (HasFatalFailure()) return;
  CFldText& text = records.Text();
  std::vector<std::u16string> names;
  for (const char16_t* column : {u"__1Name", u"__2Name", u"__2Name", u"__2Name", u"__1Name"}) {
    fixedtext::Store(text.Text().dataName, column);
    std::u16string value;
    names.push_back(text.FetchDatabaseValue(value) >= 0 ? value : u"(none)");
  }
  EXPECT_EQ(names, (std::vector<std::u16string>{u"id", u"name", u"n", u"(none)", u"id"}));
}

namespace {
// The label of PrepareRecordNames two across (cells of 280 tenths, 300 apart), each record
// one cell of a collected page, with a printer-font counter text under the record's name:
// a global counter from N001 in the constants file of the job's folder, named as given.
CFldAutonumText* PrepareTwoAcrossWithAGlobalCounter(printjobtest::ZplSlotJob& job, const char16_t* name) {
  CLabel& label = job.Label();
  PrepareRecordNames(job, 1);
  label.Record().columns = 2;
  label.Record().width = 280;
  label.Record().horPitch = 300;
  const std::u16string folder = plat::WideFromPath(job.b->folder.path());
  std::char_traits<char16_t>::copy(job.setup.setup.Data().FormulaPath, folder.c_str(), folder.size() + 1);
  RegisterCounterTextFieldType();
  auto* counter = new CFldAutonumText(&label);
  counter->SetFieldName(name);
  counter->SetFieldContent(u"N001", u"N^^^");
  counter->Record().box = RECT{20, 100, 250, 150};
  counter->Text().fontId = 2;
  counter->Text().sizeHeight = 0x4000 | 40;
  counter->Text().optionFlags |= kOptGlobalCounter;
  label.AddFieldEx(counter, 0, 0);
  return counter;
}

// The counter values of the printed formats, in order.
std::vector<std::string> CounterValues(const std::vector<testsupport::ZplPrintedFormat>& formats) {
  std::vector<std::string> out;
  for (const auto& format : formats)
    for (const std::string& data : format.fieldData)
      if (data.rfind("N", 0) == 0) out.push_back(data);
  return out;
}
}  // namespace

// The records' labels two across on collected pages, printed to a ZPL printer peer and each
// page drawn by an independent renderer: the second cell's fields print in the second
// cell, not over the first cell's.
TEST(RecordList, EveryCellOfACollectedPagePrintsInItsOwnPlace) {
  testsupport::ZplPrinterPeer printer;
  printjobtest::ZplSlotJob job(printer.PortName());
  ASSERT_TRUE(job.setup.opened);
  CLabel& label = job.Label();
  PrepareTwoAcrossWithAGlobalCounter(job, u"Serial");
  if (HasFatalFailure()) return;
  ASSERT_EQ(label.PrintJob().PrintMultiDataset(0, 3, nullptr), 1);
  ASSERT_TRUE(printer.WaitForConnectionsEnded(1));
  EXPECT_TRUE(printer.Refusals().empty()) << printer.RefusalText();
  const std::vector<testsupport::ZplPrintedFormat> formats = printer.Printed();
  ASSERT_EQ(formats.size(), 4u) << printer.Received();
  for (std::size_t i = 0; i < formats.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(formats[i].fieldData.size(), 4u) << formats[i].received;
    // 58 by 30 mm at the slot's 6 dots a millimetre: the first cell is the left 180 dots
    const testsupport::ZplRendering r = testsupport::RenderZpl(formats[i].renderable, 58, 30, 6);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_GT(testsupport::DarkPixels(r.image, 0, 0, 180, 180), 0) << formats[i].received;
    EXPECT_GT(testsupport::DarkPixels(r.image, 180, 0, 348, 180), 0) << formats[i].received;
  }
}

// A global counter on collected pages of two cells, named or nameless, printed in two
// jobs of eight records each: the sixteen cells carry sixteen values in order, read back
// by the printer peer, and the constants file keeps the counter in the field's own
// section (its name, or "$$" and its index + 1), holding the value after the last.
TEST(RecordList, AGlobalCounterOnCollectedPagesCountsOnAcrossJobs) {
  const struct {
    const char16_t* name;
    const char* section;
  } cases[] = {{u"Serial", "Serial"}, {u"", "$$2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.section);
    testsupport::ZplPrinterPeer printer;
    printjobtest::ZplSlotJob job(printer.PortName());
    ASSERT_TRUE(job.setup.opened);
    CLabel& label = job.Label();
    CFldAutonumText* counter = PrepareTwoAcrossWithAGlobalCounter(job, c.name);
    if (HasFatalFailure()) return;
    ASSERT_EQ(label.GetFieldAt(1), counter);
    for (int round = 0; round < 2; ++round) {
      label.Data().job.quantity = 1;
      EXPECT_EQ(label.PrintJob().PrintMultiDataset(0, 3, nullptr), 1);
    }
    ASSERT_TRUE(printer.WaitForConnectionsEnded(2));
    EXPECT_TRUE(printer.Refusals().empty()) << printer.RefusalText();
    std::vector<std::string> expected;
    for (int n = 1; n <= 16; ++n) expected.push_back("N0" + std::string(n < 10 ? "0" : "") + std::to_string(n));
    EXPECT_EQ(CounterValues(printer.Printed()), expected) << printer.Received();
    const std::string ini = (job.b->folder.path() / "constant.ini").string();
    EXPECT_EQ(plat::ini::Get(ini, c.section, "Value", ""), "N017");
    EXPECT_EQ(plat::ini::Sections(ini), std::vector<std::string>{c.section}) << testsupport::ReadAll(ini);
  }
}
