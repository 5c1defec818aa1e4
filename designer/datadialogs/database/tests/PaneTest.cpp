// The database pane and its record bar: the tree of a label whose database server program
// (the Python server on the pipe transport) offers A and B and whose data-source alias has
// the columns x and y, the drag payloads, the record moves and what reaches the server, and
// the bar's layout rules.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QToolButton>

#include "designer/datadialogs/database/DatabasePane.h"
#include "designer/datadialogs/database/InternalDB.h"
#include "designer/datadialogs/database/tests/AliasFixture.h"
#include "engine/remote/DbConversations.h"
#include "engine/remote/tests/DbServerProcess.h"
#include "engine/remote/tests/RemoteFixture.h"
#include "testsupport/TextConvert.h"
#include "ui/tests/UiTestApp.h"

namespace {

using namespace testsupport::text;
using designer::CDatabaseView;
using designer::CDlgDbRecordButtons;

std::u16string paneAliasFolder;
std::unique_ptr<CRecordSet> MakePaneRecords(CLabel* l, tagLABEL_DATA* d) {
  return std::make_unique<designer::CInternalDB>(l, d, paneAliasFolder);
}

std::u16string PaneText(int number) { return u"T" + U16(std::to_string(number)); }

struct Store {
  Store() {
    uitest::EnsureApp();
    dbtest::MakeOrders(store);
    // the columns x and y are the aliases of Id and Name
    store.WriteAlias("XY", "[Orders].[Id],[Orders].[Name]", "", "[Orders]", "", "x,y");
    paneAliasFolder = store.Folder();
    CLabel::SetRecordSetMaker(&MakePaneRecords);
  }
  dbtest::AliasStore store;
};

struct Pane : Store {
  Pane() : fixture(true) {
    CLabel::SetRecordSetMaker(nullptr);
    label = fixture.label.get();
    label->PutOdbcConnectionNameIntoLabel(u"XY", nullptr);
    designer::DatabasePaneHost host;
    host.activeLabel = [this]() -> CLabel* {
      if (refill) {
        refill = false;
        EXPECT_EQ(pane->FillTree(1), 1);
      }
      return label;
    };
    host.remote = [this]() { return withServer ? &fixture.ep : nullptr; };
    host.connectionSetup = [this] { ++setups; return true; };
    host.text = &PaneText;
    pane = std::make_unique<CDatabaseView>(std::move(host));
    pane->resize(300, 400);
    pane->show();
  }
  void Fill() {
    ASSERT_NE(label->Db_OpenConnection(u"XY"), 0);
    pane->ResetTree(false);
    pane->FillTree(0);
    pane->FillTree(1);
  }
  std::vector<std::string> Children(QTreeWidgetItem* item) {
    std::vector<std::string> out;
    for (int i = 0; item && i < item->childCount(); ++i) out.push_back(item->child(i)->text(0).toStdString());
    return out;
  }
  std::string Payload(QTreeWidgetItem* item) {
    std::unique_ptr<QMimeData> data(pane->DragData(item));
    return data ? data->text().toStdString() : "(none)";
  }
  std::string Field(const char16_t* column) {
    char16_t value[16385] = {};
    label->Db_GetTextData(column, value);
    return U8(value);
  }

  remotetest::RemoteFixture fixture;
  CLabel* label = nullptr;
  bool withServer = true;
  bool refill = false;
  int setups = 0;
  std::unique_ptr<CDatabaseView> pane;
};

TEST(DatabasePane, ServerNamesFirstThenTheColumnsAndTheirDragTexts) {
  Pane p;
  testsupport::RuntimeFolder runtime;
  remotetest::DbServerProcess server(runtime, "LabelServer_LabelData", R"([{"__1Name": "A", "__2Name": "B"}])");
  ASSERT_TRUE(server.ready);
  p.Fill();
  QTreeWidget* tree = p.pane->Tree();
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  EXPECT_EQ(tree->topLevelItem(0)->text(0), "T376");
  EXPECT_EQ(p.Children(tree->topLevelItem(0)), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(tree->topLevelItem(1)->text(0), "T10080");
  EXPECT_EQ(p.Children(tree->topLevelItem(1)), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(p.Payload(tree->topLevelItem(1)->child(1)), "::1y");
  EXPECT_EQ(p.Payload(tree->topLevelItem(0)->child(0)), "::0A");
  EXPECT_EQ(p.Payload(tree->topLevelItem(1)), "(none)");
  EXPECT_TRUE(p.pane->RecordBarShown());

  // first and next move the server program too; previous, last and go-to do not
  p.pane->Command(CDlgDbRecordButtons::kNext);
  EXPECT_EQ(p.Field(u"y"), p.store.Rows("SELECT Name FROM Orders WHERE Id = 2")[0][0]);
  p.pane->Command(CDlgDbRecordButtons::kFirst);
  p.pane->Command(CDlgDbRecordButtons::kPrevious);
  p.pane->Command(CDlgDbRecordButtons::kLast);
  p.pane->recordToGo = 3;
  p.pane->Command(CDatabaseView::kGotoRecord);
  EXPECT_EQ(p.Field(u"x"), "4");
  // a request after the moves: every message before it has arrived once it is logged
  std::u16string name;
  p.fixture.ep.Conversations().RequestDataFromDBserverEx(1, u"__End", name, 100, 1);
  while (server.lines.empty() || server.lines.back() != "REQ __End") {
    const std::size_t before = server.lines.size();
    if (server.Lines(before + 1).size() == before) break;  // nothing more came within the wait
  }
  std::vector<std::string> commands;
  for (const auto& l : server.lines)
    if (l.rfind("CMD ", 0) == 0) commands.push_back(l);
  EXPECT_EQ(commands, (std::vector<std::string>{"CMD SKIP", "CMD GOTO TOP"}));
}

TEST(DatabasePane, WithOnlyADatabaseItsHeadingIsFirstAndOpensTheSetUp) {
  Pane p;
  p.withServer = false;
  p.Fill();
  QTreeWidget* tree = p.pane->Tree();
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  EXPECT_EQ(tree->topLevelItem(0)->text(0), "T10080");
  emit tree->itemDoubleClicked(tree->topLevelItem(0)->child(0), 0);
  EXPECT_EQ(p.setups, 0);
  emit tree->itemDoubleClicked(tree->topLevelItem(0), 0);
  EXPECT_EQ(p.setups, 1);
  // 25 records: the bar reads "1 / 25"; next and last change the field's value
  EXPECT_EQ(p.pane->RecordBar()->RecordText()->text(), "1 / 25");
  EXPECT_EQ(p.Field(u"x"), "1");
  p.pane->OnNextRecord();
  EXPECT_EQ(p.pane->RecordBar()->RecordText()->text(), "2 / 25");
  EXPECT_EQ(p.Field(u"x"), "2");
  p.pane->OnLastRecord();
  EXPECT_EQ(p.pane->RecordBar()->RecordText()->text(), "25 / 25");
  EXPECT_EQ(p.Field(u"y"), p.store.Rows("SELECT Name FROM Orders WHERE Id = 25")[0][0]);
}

TEST(DatabasePane, AFillThatWouldFillAgainReturnsAtOnceFromTheInnerCall) {
  Pane p;
  p.withServer = false;
  ASSERT_NE(p.label->Db_OpenConnection(u"XY"), 0);
  p.pane->ResetTree(false);
  p.refill = true;
  EXPECT_EQ(p.pane->FillTree(1), 1);
  EXPECT_FALSE(p.refill);
  EXPECT_EQ(p.Children(p.pane->Tree()->topLevelItem(0)), (std::vector<std::string>{"x", "y"}));
}

TEST(RecordBar, NarrowBarsShowTheTextAloneOrNothing) {
  uitest::EnsureApp();
  CDlgDbRecordButtons bar([](int) {}, &PaneText);
  bar.show();
  bar.SetRecordText(1, 1000);
  EXPECT_EQ(bar.RecordText()->text(), "1 / 1000");
  EXPECT_EQ(bar.TextWidth(), bar.RecordText()->fontMetrics().horizontalAdvance("1000 / 1000"));
  const int t = bar.TextWidth(), w = bar.Button(CDlgDbRecordButtons::kFirst)->width();
  struct Case {
    int width;
    bool buttons, text;
  };
  for (const Case& c : {Case{t + 5 * w + 21, true, true}, Case{t + 5 * w + 20, false, true}, Case{t, false, true},
                        Case{t - 1, false, false}}) {
    SCOPED_TRACE(c.width);
    bar.resize(c.width, 40);
    QApplication::processEvents();
    for (int id : {CDlgDbRecordButtons::kFirst, CDlgDbRecordButtons::kPrevious, CDlgDbRecordButtons::kNext,
                   CDlgDbRecordButtons::kLast, CDlgDbRecordButtons::kTable})
      EXPECT_EQ(!bar.Button(id)->isHidden(), c.buttons) << id;
    EXPECT_EQ(!bar.RecordText()->isHidden(), c.text);
    if (c.text && !c.buttons) {
      EXPECT_EQ(bar.RecordText()->x(), 0);  // centred over the whole bar
      EXPECT_EQ(bar.RecordText()->width(), c.width);
    }
  }
}

}  // namespace
