// The label's refresh and its database-field bookkeeping: "@" field names, values brought
// to the length of the format, the modified flag, connection names and the counter file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/util/WideText.h"
#include "engine/label/tests/BoundLabel.h"
#include "engine/label/tests/LabelSetupFolder.h"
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
  labeltest::BoundLabel b;
  testsupport::TestRemoteLink link;
  link.columns[u"Price"] = {u"42"};
  link.columns[u"9Price"] = {u"7"};
  b.label->SetRemoteLink(&link);
  auto* a = new ServerField(b.label.get(), u"@Price", 2, u"");
  auto* c = new ServerField(b.label.get(), u"@9Price", 2, u"");
  b.label->AddField(a, 0, 0);
  b.label->AddField(c, 0, 0);
  EXPECT_EQ(b.label->FillAllDBfieldsFromFieldNames(), 1);
  // "@2Name" would ask conversation 2, which the stand-in does not keep open
  auto* d = new ServerField(b.label.get(), u"@2Price", 2, u"");
  b.label->AddField(d, 0, 0);
  EXPECT_EQ(b.label->FillAllDBfieldsFromFieldNames(), 1);
  EXPECT_EQ(b.label->GetFirstDatabaseServerFromFields(), 0);
}

TEST(LabelRefresh, AServerErrorFailsTheFetchWithOneMessage) {
  labeltest::BoundLabel b;
  testsupport::TestRemoteLink link;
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
