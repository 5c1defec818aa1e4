// Five-label RFID jobs through the label's print command, the ZPL driver of an RFID model
// and the stateful ZPL printer peer: the RFID field's EPC data takes its serial from a
// counter text field, a global counter barcode or a database record through the tag-data
// merge module of the program folder, so every label gets its own tag; epc-tds, an EPC decoder
// no one here wrote, reads each ^RFW data.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/core/util/FixedText.h"
#include "engine/label/barcode/BarTypes.h"
#include "engine/barcodefields/FldAutonumBarcode.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/fields/FldAutonumText.h"
#include "engine/fields/FldRfid.h"
#include "engine/fields/FldText.h"
#include "engine/label/tests/BoundLabel.h"
#include "engine/label/content/NewDb.h"
#include "engine/label/tests/LabelSetupFolder.h"
#include "engine/printing/job/PrintLabel.h"
#include "testsupport/epc/EpcTds.h"
#include "platform/file/FileIO.h"
#include "platform/ini/Profile.h"
#include "platform/module/Module.h"
#include "testsupport/TestPaths.h"
#include "testsupport/TextConvert.h"
#include "testsupport/db/ConnectionFile.h"
#include "testsupport/db/OdbcTestConfig.h"
#include "testsupport/zpl/ZplFormats.h"
#include "testsupport/zpl/ZplPrinterPeer.h"

namespace {

// The ^RFW data of every label, in order.
std::vector<std::string> TagWrites(const std::string& stream) {
  std::vector<std::string> out;
  const std::regex write(R"(\^RFW,H,[^\^]*\^FD([0-9A-F]+)\^FS)");
  for (auto it = std::sregex_iterator(stream.begin(), stream.end(), write); it != std::sregex_iterator(); ++it)
    out.push_back((*it)[1]);
  return out;
}

// The stream's tag writes as epc-tds reads them: the one SGTIN-96 with serials from first on.
void ExpectSerialsFrom(const std::string& stream, long long first, std::size_t count) {
  const std::vector<std::string> writes = TagWrites(stream);
  ASSERT_EQ(writes.size(), count) << stream.substr(0, 4000);
  ASSERT_TRUE(epctest::Tds().Started());
  for (std::size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(epctest::Tds().Decode(writes[i]),
              "ok urn:epc:tag:sgtin-96:3.0614141.812345." + std::to_string(first + (long long)i));
  }
}

// The formats that carry a label's fields: the counter text goes as a picture, so a format
// with a picture or a tag is a label's.
int LabelFormats(const std::string& stream) {
  int count = 0;
  for (const std::string& format : testsupport::ZplFormats(stream))
    if (format.find("^GFA") != std::string::npos || format.find("^RFW") != std::string::npos) ++count;
  return count;
}

}  // namespace

// A label of a counter text and an RFID field whose SGTIN-96 data takes its serial from
// the counter, printed through the ZPL driver of an RFID model to the printer peer with the
// merge module of the program folder bound.
struct RfidJob {
  explicit RfidJob(const char16_t* counterStart, const char16_t* counterFormat = u"^^^^")
      : setup({{0, u"DrvZpl"}}) {
    const std::string target = "IP:127.0.0.1:" + std::to_string(printer.Port());
    setup.Slot(0)->SetPort(std::u16string(target.begin(), target.end()));
    setup.Slot(0)->SetDriverParameters(u"R402 sb");
    module = plat::Module::Open(std::filesystem::path(testsupport::BinDir()) / plat::ModuleFileName("TagMergeLib.dll"),
                                &error);
    if (module) setup.ws.SetTagMergeVariableData(module->Get<CWorkspace::TagMergeFunction>("TAGML_MergeVariableData"));
    bound = std::make_unique<labeltest::BoundLabel>(&setup.ws, &setup.setup);
    RegisterTextFieldTypes();
    RegisterRfidFieldType();
    bound->host.printer.SetDriverFolder(testsupport::BinDir());
    CLabel& label = *bound->label;
    label.Record().width = 1000;
    label.Record().height = 600;
    std::char_traits<char16_t>::copy(label.Record().printerName, u"DrvZpl", 7);
    label.Record().printerNumber = 0;
    loaded = setup.opened && label.LoadPrinterDriverIfNeeded(nullptr, u"DrvZpl", u"R402 sb", nullptr, 0) == 1;
    auto* serial = new CFldAutonumText(&label);
    serial->SetFieldName(u"Serial");
    serial->SetFieldContent(counterStart, counterFormat);
    serial->Record().box = RECT{100, 100, 500, 200};
    fixedtext::Store(serial->Text().ttFontName, u"Liberation Sans");
    serial->Text().sizeHeight = 0x4000 | 60;
    label.AddFieldEx(serial, 0, 0);
    auto* tag = new CFldRfID(&label);
    tag->SetFieldName(u"Tag");
    tag->Rf().dataType = '"';
    tag->Rf().dataFormat = 2;
    tag->Rf().transponderType = '0';
    tag->SetDatabaseFieldName(u"Serial");
    // SGTIN-96 3.0614141.812345, serial 0
    tag->SetContent(u"3074257BF7194E4000000000");
    label.AddFieldEx(tag, 0, 0);
  }
  ~RfidJob() {
    bound.reset();
    setup.ws.SetTagMergeVariableData(nullptr);
  }
  // The counter text becomes a global counter whose constants file holds `stored`.
  void MakeGlobal(const char16_t* stored) {
    const std::u16string folder = plat::WideFromPath(setup.tmp.path());
    std::char_traits<char16_t>::copy(setup.setup.Data().FormulaPath, folder.c_str(), folder.size() + 1);
    const std::u16string file = plat::WideFromPath(setup.tmp.path() / "constant.ini");
    plat::WritePrivateProfileStringW(u"Serial", u"Value", stored, file.c_str());
    static_cast<CFldAutonumText*>(bound->label->GetFieldAt(0))->Text().optionFlags |= kOptGlobalCounter;
  }
  void Print(int quantity) {
    bound->label->Data().job.quantity = quantity;
    bound->label->DoPrintCommand(0, nullptr, nullptr, 1);
  }
  testsupport::ZplPrinterPeer printer;
  labeltest::SetupFolder setup;
  std::unique_ptr<plat::Module> module;
  std::string error;
  std::unique_ptr<labeltest::BoundLabel> bound;
  bool loaded = false;
};

TEST(RfidJobZpl, EachLabelItsOwnEpcFromACounter) {
  RfidJob job(u"4711");
  ASSERT_TRUE(job.module) << job.error;
  ASSERT_TRUE(job.loaded);
  job.Print(5);
  ASSERT_TRUE(job.printer.WaitForConnectionsEnded(1));
  EXPECT_EQ(job.bound->label->Data().job.outputFailed, 0);
  const std::vector<std::string> writes = TagWrites(job.printer.Received());
  ASSERT_EQ(writes.size(), 5u) << job.printer.Received().substr(0, 4000);
  EXPECT_EQ(std::set<std::string>(writes.begin(), writes.end()).size(), 5u) << "five different tags";
  ASSERT_TRUE(epctest::Tds().Started());
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(epctest::Tds().Decode(writes[std::size_t(i)]),
              "ok urn:epc:tag:sgtin-96:3.0614141.812345." + std::to_string(4711 + i));
  }
}

// The serial from a global counter text: each label's tag carries the value its counter
// text prints, taken from the constants file once a label (the largest serial an SGTIN-96
// keeps is 274877906943); the value past it stops the job before any of its label is sent.
TEST(RfidJobZpl, AGlobalCounterGivesEachTagItsLabelsValue) {
  RfidJob job(u"1", u"^^^^^^^^^^^^");
  ASSERT_TRUE(job.module) << job.error;
  ASSERT_TRUE(job.loaded);
  job.MakeGlobal(u"274877906940");
  job.Print(5);
  job.printer.WaitForConnectionsEnded(1, 3000);
  const std::string stream = job.printer.Received();
  const std::vector<std::string> writes = TagWrites(stream);
  ASSERT_EQ(writes.size(), 4u) << stream.substr(0, 4000);
  ASSERT_TRUE(epctest::Tds().Started());
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(epctest::Tds().Decode(writes[std::size_t(i)]),
              "ok urn:epc:tag:sgtin-96:3.0614141.812345.27487790694" + std::to_string(i));
  const int withFields = LabelFormats(stream);
  EXPECT_EQ(withFields, 4) << "nothing of the fifth label";
  EXPECT_EQ(job.bound->label->Data().job.labelsSent, 4);
  // the value the stopped label took stays taken
  EXPECT_EQ(plat::ini::Get((job.setup.tmp.path() / "constant.ini").string(), "Serial", "Value", ""), "274877906945");
}


// A serial SGTIN-96 cannot keep (a leading zero) fails the first label before any of it
// is sent: no tag is written, the stored EPC never goes out in its place, and the counter
// text beside the tag is not printed either; the job stops there.
TEST(RfidJobZpl, ARefusedMergeSendsNothingOfItsLabel) {
  RfidJob job(u"0042");
  ASSERT_TRUE(job.module) << job.error;
  ASSERT_TRUE(job.loaded);
  job.Print(3);
  job.printer.WaitForConnectionsEnded(1, 3000);
  const std::string stream = job.printer.Received();
  EXPECT_EQ(stream.find("^RFW"), std::string::npos) << stream.substr(0, 2000);
  EXPECT_EQ(stream.find("3074257BF7194E4000000000"), std::string::npos);
  EXPECT_EQ(stream.find("^GFA"), std::string::npos) << "the label's counter text went out";
  EXPECT_TRUE(job.printer.Printed().empty()) << "no label, not even a blank one in its place";
  EXPECT_EQ(job.bound->label->Data().job.labelsSent, 0);
  EXPECT_NE(job.bound->label->Data().job.cancelled, 0) << "the job does not end as printed";
}

// The refusal on a later label of the job (the serial passes 2^38 - 1, the largest an
// SGTIN-96 keeps): the labels before it go out whole, with their own tags, and nothing of
// the refused label follows them.
TEST(RfidJobZpl, ARefusalLaterInTheJobStopsBeforeItsLabel) {
  RfidJob job(u"274877906942", u"^^^^^^^^^^^^");
  ASSERT_TRUE(job.module) << job.error;
  ASSERT_TRUE(job.loaded);
  job.Print(4);
  job.printer.WaitForConnectionsEnded(1, 3000);
  const std::string stream = job.printer.Received();
  const std::vector<std::string> writes = TagWrites(stream);
  ASSERT_EQ(writes.size(), 2u) << stream.substr(0, 4000);
  ASSERT_TRUE(epctest::Tds().Started());
  EXPECT_EQ(epctest::Tds().Decode(writes[0]), "ok urn:epc:tag:sgtin-96:3.0614141.812345.274877906942");
  EXPECT_EQ(epctest::Tds().Decode(writes[1]), "ok urn:epc:tag:sgtin-96:3.0614141.812345.274877906943");
  const int withFields = LabelFormats(stream);
  EXPECT_EQ(withFields, 2) << std::regex_replace(stream, std::regex(":[0-9A-Za-z,:]{40,}"), ":...");
  EXPECT_EQ(job.bound->label->Data().job.labelsSent, 2);
}

// The print dialog's job answers for its labels: a job a refused merge stopped failed,
// whether the refused label was its only one, the first of a series or a later one, and
// only the labels sent before it count (each went out whole with its own tag); a job whose
// every tag merged printed.
TEST(RfidJobZpl, AJobARefusedMergeStoppedAnswersFailure) {
  const struct {
    const char16_t* start;
    const char16_t* format;
    int quantity, answer, sent;
  } cases[] = {
      {u"0042", u"^^^^", 1, 0, 0},
      {u"0042", u"^^^^", 3, 0, 0},
      {u"274877906942", u"^^^^^^^^^^^^", 4, 0, 2},
      {u"4711", u"^^^^", 2, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.quantity << " from " << testsupport::text::N(c.start));
    RfidJob job(c.start, c.format);
    ASSERT_TRUE(job.module) << job.error;
    ASSERT_TRUE(job.loaded);
    CLabel& label = *job.bound->label;
    label.Data().job.quantity = c.quantity;
    EXPECT_EQ(label.PrintJob().StartPrintDialog(nullptr, 1), c.answer);
    job.printer.WaitForConnectionsEnded(1, 3000);
    const std::string stream = job.printer.Received();
    EXPECT_EQ(TagWrites(stream).size(), std::size_t(c.sent)) << stream.substr(0, 4000);
    EXPECT_EQ(LabelFormats(stream), c.sent);
    EXPECT_EQ(label.Data().job.labelsSent, c.sent);
  }
}

// A global counter barcode as the serial's source: each label's tag carries the value the
// barcode takes for that label from the constants file, and the file ends past the last.
TEST(RfidJobZpl, AGlobalCounterBarcodeGivesEachTagItsLabelsValue) {
  RfidJob job(u"4711");
  ASSERT_TRUE(job.module) << job.error;
  ASSERT_TRUE(job.loaded);
  CLabel& label = *job.bound->label;
  auto* code = new CFldAutonumBarcode(&label);
  code->SetFieldName(u"Code");
  code->SetBarType(WORD(bartypes::kCode128));
  code->Bar().moduleWidth = 302;
  code->Bar().barHeight = 150;
  ASSERT_EQ(code->SetFieldContent(u"5000", u"^^^^"), 1);
  code->Record().box = RECT{100, 250, 500, 450};
  code->Bar().counterFlags |= kCntGlobal;
  label.AddFieldEx(code, 0, 0);
  const std::u16string folder = plat::WideFromPath(job.setup.tmp.path());
  std::char_traits<char16_t>::copy(job.setup.setup.Data().FormulaPath, folder.c_str(), folder.size() + 1);
  const std::string ini = (job.setup.tmp.path() / "constant.ini").string();
  ASSERT_TRUE(plat::ini::Set(ini, "Code", "Value", "7000"));
  ASSERT_TRUE(plat::ini::Set(ini, "Code", "Format", "^^^^"));
  static_cast<CFldRfID*>(label.GetFieldAt(1))->SetDatabaseFieldName(u"Code");
  job.Print(5);
  ASSERT_TRUE(job.printer.WaitForConnectionsEnded(1));
  EXPECT_EQ(label.Data().job.outputFailed, 0);
  ExpectSerialsFrom(job.printer.Received(), 7000, 5);
  EXPECT_EQ(plat::ini::Get(ini, "Code", "Value", ""), "7005");
}

// Each label its own record: five records of a SQLite table through the database module,
// the RFID field's serial from a column (four serials alone and one GS1 element string),
// the print dialog's choice of every record, one label each.
TEST(RfidJobZpl, EachLabelItsOwnEpcFromADatabaseRecord) {
  testsupport::db::UseTestOdbcConfig();
  RfidJob job(u"4711");
  ASSERT_TRUE(job.module) << job.error;
  ASSERT_TRUE(job.loaded);
  CLabel& label = *job.bound->label;
  const auto conns = job.setup.tmp.path() / "DbSetup";
  std::filesystem::create_directories(conns);
  const auto db = job.setup.tmp.path() / "tags.db";
  const char* serials[] = {"6789", "6790", "6791", "(01)80614141123458(21)6792", "6793"};
  std::string sql = "CREATE TABLE tags(id INTEGER, serial TEXT);";
  for (int i = 0; i < 5; ++i) sql += "INSERT INTO tags VALUES(" + std::to_string(i) + ",'" + serials[i] + "');";
  int status = 0;
  const std::string out = testsupport::RunCommand(
      "sqlite3 -batch " + testsupport::ShellQuote(db.string()) + " " + testsupport::ShellQuote(sql) + " 2>&1", &status);
  ASSERT_EQ(status, 0) << out;
  std::string error;
  ASSERT_TRUE(testsupport::db::WriteConnectionFile(conns, "Tags",
                                                   {{"DatabaseType", "16"}, {"Filename", db.string()}, {"Tables", "tags"}},
                                                   {{"id", "", "", ""}, {"serial", "", "", ""}}, &error))
      << error;
  using testsupport::text::W;
  ASSERT_EQ(label.NewDb().Init(W(conns.string()).c_str(), W(job.setup.tmp.path().string()).c_str()), 1);
  ASSERT_NE(label.Db_OpenConnection(u"Tags"), 0);
  auto* tag = static_cast<CFldRfID*>(label.GetFieldAt(1));
  tag->Rf().dataType = kDataDatabase;
  tag->Rf().databaseNumber = 2;
  tag->SetDatabaseFieldName(u"serial");
  job.bound->guiAnswers[guiif::kPrintDialog] = 1;
  label.Data().job.databaseMode = 1;
  label.Data().job.recordSource = 3;
  label.Data().job.lastPrinterOfSet = 1;
  job.Print(1);
  job.printer.WaitForConnectionsEnded(1, 3000);
  EXPECT_TRUE(job.bound->errors.empty());
  ExpectSerialsFrom(job.printer.Received(), 6789, 5);
}
