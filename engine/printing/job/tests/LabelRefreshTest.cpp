// The label's refresh and its database-field bookkeeping: "@" field names, values brought
// to the length of the format, the modified flag, connection names and the counter file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/barcodefields/tests/TestBarField.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/util/WideText.h"
#include "engine/label/content/NewDb.h"
#include "engine/label/tests/BoundLabel.h"
#include "engine/label/tests/LabelSetupFolder.h"
#include "platform/gdi/Gdi.h"
#include "platform/memory/GlobalMem.h"
#include "testsupport/TempFolder.h"
#include "testsupport/db/ConnectionFile.h"
#include "testsupport/db/OdbcTestConfig.h"
#include "testsupport/host/RecordingHost.h"
#include "testsupport/label/TestPrintFields.h"
#include "testsupport/label/TestRemoteLink.h"

namespace {

using testsupport::TestPrintField;

// A field that keeps the scratch value the refresh fetched for it.
struct ServerField : TestPrintField {
  ServerField(CLabel* label, std::u16string name, char type, std::u16string mask)
      : TestPrintField(label, kText, u"", RECT{0, 0, 10, 10}) {
    ovn::CopyStringW(Record().name, name.c_str(), 30);
    dataType = type;
    format = std::move(mask);
  }
};

}  // namespace

TEST(LabelRefresh, ServerColumnsComeFromTheConversationTheNameGives) {
  testsupport::TestRemoteLink link;  // outlives the label, which ends its conversations
  labeltest::BoundLabel b;
  link.columns[u"Price"] = {u"42"};
  link.columns[u"9Price"] = {u"7"};
  b.label->SetRemoteLink(&link);
  auto* a = new ServerField(b.label.get(), u"@Price", 2, u"");
  auto* c = new ServerField(b.label.get(), u"@9Price", 2, u"");
  b.label->AddField(a, 0, 0);
  b.label->AddField(c, 0, 0);
  EXPECT_EQ(b.label->FillAllDBfieldsFromFieldNames(), 1);
  // a digit other than 1 to 3 belongs to the column name
  EXPECT_EQ(link.requests, (std::vector<std::pair<int, std::u16string>>{{1, u"Price"}, {1, u"9Price"}}));
  // "@2Name" would ask conversation 2, which the stand-in does not keep open
  auto* d = new ServerField(b.label.get(), u"@2Price", 2, u"");
  b.label->AddField(d, 0, 0);
  EXPECT_EQ(b.label->FillAllDBfieldsFromFieldNames(), 1);
  EXPECT_EQ(b.label->GetFirstDatabaseServerFromFields(), 0);
}

TEST(LabelRefresh, AServerErrorFailsTheFetchWithOneMessage) {
  testsupport::TestRemoteLink link;  // outlives the label, which ends its conversations
  labeltest::BoundLabel b;
  b.label->SetRemoteLink(&link);
  b.label->AddField(new ServerField(b.label.get(), u"@Missing", 2, u""), 0, 0);
  b.label->AddField(new ServerField(b.label.get(), u"@Other", 2, u""), 0, 0);
  EXPECT_EQ(b.label->FillAllDBfieldsFromFieldNames(), 0);
  EXPECT_EQ(b.ErrorTexts().size(), 1u);
}

TEST(LabelRefresh, RefreshKeepsTheModifiedFlag) {
  for (int modified : {0, 1}) {
    labeltest::BoundLabel b;
    auto* f = new TestPrintField(b.label.get(), TestPrintField::kText, u"x", RECT{0, 0, 10, 10});
    b.label->AddField(f, 0, 0);
    b.label->SetLabelModified(modified);
    const int before = f->refreshes;
    b.label->RefreshLabel(-1);
    EXPECT_EQ(b.label->IsLabelModified(), modified);
    EXPECT_EQ(f->refreshes, before + 1);
    const int count = b.label->GetRefreshCount();
    b.label->DoRefreshLabel(-1);
    EXPECT_EQ(b.label->GetRefreshCount(), count + 1);
  }
}

TEST(LabelRefresh, ConnectionNames) {
  labeltest::BoundLabel b;
  b.label->PutOdbcConnectionNameIntoLabel(u"Stock", nullptr);
  EXPECT_EQ(b.label->IsLabelModified(), 1);
  b.label->SetLabelModified(0);
  b.label->PutOdbcConnectionNameIntoLabel(u"Stock", nullptr);
  EXPECT_EQ(b.label->IsLabelModified(), 0);
  char16_t name[101] = {};
  b.label->GetOdbcConnectionNameFromLabel(name, nullptr);
  EXPECT_EQ(std::u16string(name), u"Stock");
  b.label->PutExternalDbConnectionNamesIntoLabel(u"LabelServerLong", u"LabelData", nullptr);
  char16_t server[16] = {}, topic[16] = {};
  b.label->GetExternalDbConnectionNamesFromLabel(server, topic, nullptr);
  EXPECT_EQ(std::u16string(server), u"LabelServerLon");
  EXPECT_EQ(std::u16string(topic), u"LabelData");
  EXPECT_EQ(b.label->IsLabelModified(), 0);
}

TEST(LabelRefresh, CounterFileLiesInTheDataFolderWithoutAFormulaPath) {
  labeltest::SetupFolder setup({});
  labeltest::BoundLabel b(&setup.ws, &setup.setup);
  setup.setup.Data().FormulaPath[0] = 0;
  EXPECT_EQ(b.label->GlobalCounterFile(), labeltest::W(setup.tmp.path().string()) + u"/constant.ini");
  // with no folder at all the counters are not kept in the current folder
  setup.ws.SetMainDataDir(u"");
  EXPECT_EQ(b.label->GlobalCounterFile(), u"");
  b.label->UpdateGlobalCounters();
  EXPECT_FALSE(std::filesystem::exists("constant.ini.lock"));
}

TEST(LabelRefresh, ServerValuesTakeTheLengthOfTheFormat) {
  // field types: 1 text, 2 barcode, 3 counter text, 4 none of them, 6 counter barcode
  struct Case {
    std::u16string value;
    std::size_t format;
    int type;
    std::u16string expected;
  } cases[] = {
      {u"42", 6, kFieldBarcode, u"420000"},  // filled at the end: the last place takes a check digit
      {u"42", 6, kFieldAutonumBarcode, u"420000"},
      {u"42", 6, 4, u"42    "},
      {u"42", 6, kFieldText, u"42    "},
      {u"42", 6, kFieldAutonumText, u"42    "},
      {u"12345678", 6, kFieldBarcode, u"123456"},
      {u"12345678", 6, kFieldText, u"123456"},
      {u"42", 0, kFieldBarcode, u"42"},
      {u"", 6, kFieldBarcode, u""},
      {u"4\r\n2", 0, kFieldText, u"42"},
      {u"4\r\n2", 6, kFieldBarcode, u"4200"},  // line ends go after the fill
      {u"4\r\n2", 0, 4, u"4\r\n2"},
      // the data type character of a database field is no field type
      {u"42", 6, '#', u"42    "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CLabel::FitServerValue(c.value, c.format, c.type), c.expected) << c.type;
}

TEST(LabelRefresh, OwnConnectionOpensUnderTheLabelsNameWhenTheHostAllows) {
  testsupport::db::UseTestOdbcConfig();
  testsupport::TempFolder folder;
  std::string error;
  const auto conns = testsupport::db::WriteSqliteConnection(
      folder.path(), "Rows", "rows", "CREATE TABLE rows(id INTEGER); INSERT INTO rows VALUES(1),(2),(3);",
      {{"id", "", "", ""}}, &error);
  ASSERT_FALSE(conns.empty()) << error;
  testsupport::RecordingHost host;
  CAppIf app(nullptr, nullptr, testsupport::RecordingHost::Function(), host.UserValue());
  CLabel label(nullptr, &app, nullptr, nullptr);
  const std::u16string folderText = labeltest::W(conns.string());
  ASSERT_EQ(label.NewDb().Init(folderText.c_str(), folderText.c_str()), 1);
  label.PutOdbcConnectionNameIntoLabel(u"Rows", nullptr);
  host.Answer(appif::kMayOpenDatabaseConnection, 0);
  EXPECT_EQ(label.OpenOdbcConnection(), 0);
  EXPECT_EQ(label.Db_OkConnected(), 0);
  host.Answer(appif::kMayOpenDatabaseConnection, 1);
  EXPECT_EQ(label.OpenOdbcConnection(), 1);
  EXPECT_EQ(label.Db_GetNoRecords(), 3);
  EXPECT_EQ(label.IsDatabaseOpen(), 1);
  label.CloseOdbcConnection();
  EXPECT_EQ(label.IsDatabaseOpen(), 0);
  EXPECT_EQ(label.Db_OkConnected(), 0);
  label.ReopenOdbcConnection();
  EXPECT_EQ(label.Db_GetNoRecords(), 3);
}

namespace {
// A field that takes print-time values and gives its own content back.
struct VariableField : TestPrintField {
  explicit VariableField(CLabel* label) : TestPrintField(label, kText, u"own", RECT{0, 0, 10, 10}) {}
  void RememberContent() override { remembered = content; }
  void RestoreContent() override { content = remembered; }
  int PokeFieldWithNewData(const char16_t* text) override {
    content = text;
    return 1;
  }
  std::u16string remembered;
};
}  // namespace

TEST(LabelRefresh, VariableFieldsGetTheirOwnContentBack) {
  labeltest::BoundLabel b;
  auto* f = new VariableField(b.label.get());
  b.label->AddField(f, 0, 0);
  f->PutVariableFieldData(0, 0, u"poked");
  EXPECT_EQ(f->content, u"poked");
  EXPECT_EQ(b.label->VariablesChanged(), 1);
  const int count = b.label->GetRefreshCount();
  b.label->RestoreVariableFields();
  EXPECT_EQ(f->content, u"own");
  EXPECT_EQ(b.label->VariablesChanged(), 0);
  EXPECT_EQ(b.label->GetRefreshCount(), count + 1);
  // nothing poked since: nothing restored, no refresh
  f->content = u"edited";
  b.label->RestoreVariableFields();
  EXPECT_EQ(f->content, u"edited");
  EXPECT_EQ(b.label->GetRefreshCount(), count + 1);
}

TEST(LabelRefresh, ABarcodeFieldsPrintTimeValueIsGivenBack) {
  labeltest::BoundLabel b;
  auto* bar = new barcodetest::TestBar(b.label.get());
  b.label->AddField(bar, 0, 0);
  ASSERT_EQ(bar->SetFieldContent(u"OWN1", nullptr), 1);
  bar->PutVariableFieldData(0, 1, u"POKED");
  EXPECT_EQ(std::u16string(bar->GetFieldContent()), u"POKED");
  EXPECT_EQ(b.label->VariablesChanged(), 1);
  b.label->RestoreVariableFields();
  EXPECT_EQ(std::u16string(bar->GetFieldContent()), u"OWN1");
  EXPECT_EQ(b.label->VariablesChanged(), 0);
}

namespace {
// What a field sees of the running refresh; it may ask to be refreshed once more.
struct WatchingField : TestPrintField {
  explicit WatchingField(CLabel* label) : TestPrintField(label, kText, u"w", RECT{0, 0, 10, 10}) {}
  int RefreshField(HDC dc) override {
    tagLABEL_DATA& d = GetLabel()->Data();
    printing.push_back(d.printing);
    held.push_back(d.holdViewUpdates);
    dcs.push_back(dc);
    mapModes.push_back(dc ? GetMapMode(dc) : 0);
    if (dc && setMapMode) SetMapMode(dc, setMapMode);
    if (askScratch) {
      scratch = GetLabel()->RefreshScratch();
      // a second request in the same refresh gets the same block
      sameScratch = scratch && GetLabel()->RefreshScratch() == scratch && d.refreshScratch == scratch;
    }
    if (scratch && askScratch) {
      auto* bytes = static_cast<unsigned char*>(plat::GlobalLock(scratch));
      scratchSize = plat::GlobalSize(scratch);
      scratchZero = bytes && std::all_of(bytes, bytes + scratchSize, [](unsigned char b) { return b == 0; });
      // the field leaves its marks in the block
      if (bytes) std::fill_n(bytes, scratchSize, 0xA5);
      plat::GlobalUnlock(scratch);
    }
    if (askAgain > 0) {
      --askAgain;
      d.refreshAgain = 1;
    }
    return TestPrintField::RefreshField(dc);
  }
  std::vector<int> printing, held;
  std::vector<HDC> dcs;
  std::vector<int> mapModes;
  int setMapMode = 0;     // set on the context it gets
  bool askScratch = false;
  plat::HGLOBAL scratch = nullptr;
  bool sameScratch = false;
  std::size_t scratchSize = 0;
  bool scratchZero = false;
  int askAgain = 0;
};
}  // namespace

TEST(LabelRefresh, TheRefreshHoldsBothPrintMarksAndPutsThemBack) {
  for (auto [printing, held] : {std::pair{0, 0}, std::pair{1, 2}}) {
    testsupport::TestRemoteLink link;  // outlives the label, which ends its conversations
    labeltest::BoundLabel b;
    b.label->SetRemoteLink(&link);
    auto* f = new WatchingField(b.label.get());
    b.label->AddField(f, 0, 0);
    b.label->Data().printing = printing;
    b.label->Data().holdViewUpdates = held;
    b.label->RefreshLabel(-1);
    EXPECT_EQ(f->printing, std::vector<int>{1});
    EXPECT_EQ(f->held, std::vector<int>{1});
    EXPECT_EQ(b.label->Data().printing, printing);
    EXPECT_EQ(b.label->Data().holdViewUpdates, held);
    // the interface is bound to the label being refreshed
    EXPECT_EQ(link.bound, std::vector<CLabel*>{b.label.get()});
  }
}

TEST(LabelRefresh, FieldsRefreshOnAMemoryContextWithAZeroFilledScratchBlock) {
  labeltest::BoundLabel b;
  auto* f = new WatchingField(b.label.get());
  f->askScratch = true;
  b.label->AddField(f, 0, 0);
  EXPECT_EQ(b.label->RefreshScratch(), nullptr);
  b.label->RefreshLabel(-1);
  ASSERT_EQ(f->dcs.size(), 1u);
  EXPECT_NE(f->dcs[0], nullptr);
  ASSERT_NE(f->scratch, nullptr);
  EXPECT_TRUE(f->sameScratch);
  EXPECT_EQ(f->scratchSize, 65534u);
  EXPECT_TRUE(f->scratchZero);
  // the block goes with the refresh
  EXPECT_FALSE(plat::GlobalIsLive(f->scratch));
  EXPECT_EQ(b.label->Data().refreshScratch, nullptr);
  EXPECT_EQ(b.label->RefreshScratch(), nullptr);
}

TEST(LabelRefresh, EveryRefreshGivesTheContextAsItWasMadeAndANewScratchBlock) {
  labeltest::BoundLabel b;
  auto* f = new WatchingField(b.label.get());
  f->askScratch = true;
  b.label->AddField(f, 0, 0);
  b.label->RefreshLabel(-1);
  ASSERT_EQ(f->mapModes.size(), 1u);
  const int made = f->mapModes[0];
  const int other = made == MM_TEXT ? MM_LOMETRIC : MM_TEXT;
  f->setMapMode = other;
  for (int round = 0; round < 2; ++round) {
    b.label->RefreshLabel(-1);
    SCOPED_TRACE(round);
    // what the field set on the context in the refresh before is gone
    EXPECT_EQ(f->mapModes.back(), made);
    // the marks the field left in the block before are not in this one
    EXPECT_TRUE(f->scratchZero);
    EXPECT_FALSE(plat::GlobalIsLive(f->scratch));
  }
}

TEST(LabelRefresh, AFieldThatAsksIsRefreshedOnceMore) {
  labeltest::BoundLabel b;
  auto* asking = new WatchingField(b.label.get());
  auto* other = new WatchingField(b.label.get());
  b.label->AddField(asking, 0, 0);
  b.label->AddField(other, 0, 0);
  asking->askAgain = 2;  // the second refresh asks again, but once more is all it gets
  b.label->RefreshLabel(-1);
  EXPECT_EQ(asking->refreshes, 2);
  EXPECT_EQ(other->refreshes, 1);
  EXPECT_EQ(b.label->Data().refreshAgain, 0);
}

TEST(LabelRefresh, TheLabelsOwnRefreshBindsTheInterfaceButHoldsNoMarks) {
  testsupport::TestRemoteLink link;  // outlives the label, which ends its conversations
  labeltest::BoundLabel b;
  b.label->SetRemoteLink(&link);
  auto* f = new WatchingField(b.label.get());
  b.label->AddField(f, 0, 0);
  b.guiCodes.clear();
  b.label->myRefreshLabel(-1);
  EXPECT_EQ(f->printing, std::vector<int>{0});
  EXPECT_EQ(f->held, std::vector<int>{0});
  EXPECT_EQ(f->refreshes, 1);
  EXPECT_EQ(link.bound, std::vector<CLabel*>{b.label.get()});
  for (auto& [code, word] : b.guiCodes) EXPECT_NE(code, guiif::kSetLabelModified);
}

namespace {
// A field whose refresh asks its label for another refresh.
struct ReenteringField : WatchingField {
  using WatchingField::WatchingField;
  int RefreshField(HDC dc) override {
    WatchingField::RefreshField(dc);
    GetLabel()->RefreshLabel(-1);
    return 1;
  }
};
}  // namespace

TEST(LabelRefresh, ARefreshAskedForDuringARefreshIsDropped) {
  labeltest::BoundLabel b;
  auto* f = new ReenteringField(b.label.get());
  b.label->AddField(f, 0, 0);
  b.label->RefreshLabel(-1);
  EXPECT_EQ(f->refreshes, 1);
  // the inner request put back the marks the outer refresh holds, the outer one the label's
  EXPECT_EQ(b.label->Data().printing, 0);
  EXPECT_EQ(b.label->Data().holdViewUpdates, 0);
  // the next refresh runs again
  b.label->RefreshLabel(-1);
  EXPECT_EQ(f->refreshes, 2);
}

TEST(LabelRefresh, TheHostCanSkipTheRefresh) {
  testsupport::RecordingHost host;
  CAppIf app(nullptr, nullptr, testsupport::RecordingHost::Function(), host.UserValue());
  labeltest::BoundLabel b(nullptr, nullptr, &app);
  auto* f = new WatchingField(b.label.get());
  b.label->AddField(f, 0, 0);
  host.Answer(56, 1);  // the application event that asks whether to skip the refresh
  b.label->RefreshLabel(-1);
  EXPECT_EQ(f->refreshes, 0);
  host.Answer(56, 0);
  b.label->RefreshLabel(-1);
  EXPECT_EQ(f->refreshes, 1);
}
