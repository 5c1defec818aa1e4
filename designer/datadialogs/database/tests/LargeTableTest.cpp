// The table viewer over a table of 100,000 records: the first 600 rows at once, the rest
// filled in steps while events run (the count rises), a search typed meanwhile waiting for
// the fill, and a close that stops the fill at once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/database/InternalDB.h"
#include "designer/datadialogs/database/TableViewer.h"
#include "designer/datadialogs/database/tests/AliasFixture.h"
#include "designer/shell/DesignerStartup.h"
#include "engine/label/model/Label.h"
#include "ui/sheet/ControlIds.h"
#include "ui/tests/UiTestApp.h"

namespace {

constexpr int kRows = 100000;

TEST(LargeTable, FirstRowsAtOnceTheRestWithoutBlockingAndACloseStopsTheFill) {
  uitest::EnsureApp();
  dbtest::AliasStore store;
  dbtest::MakeOrders(store, kRows);
  store.WriteAlias("Big", "Big.[Id],Big.[Name]", "", "Big");
  designer::DesignerStartup state;  // no language, no settings file: built-in captions
  designer::DialogHost host(state);
  static std::u16string folder;
  folder = store.Folder();
  CLabel::SetRecordSetMaker([](CLabel* l, tagLABEL_DATA* d) -> std::unique_ptr<CRecordSet> {
    return std::make_unique<designer::CInternalDB>(l, d, folder);
  });
  CLabel label(nullptr, nullptr, nullptr, nullptr);
  CLabel::SetRecordSetMaker(nullptr);
  ASSERT_NE(label.Db_OpenConnection(u"Big"), 0);

  ASSERT_EQ(label.Db_GetNoRecords(), kRows);

  designer::CDlgViewDbData viewer(host, label);
  viewer.Prepare();
  EXPECT_EQ(viewer.RowsRead(), 600);
  viewer.show();
  auto* count = ui::Control<QLabel>(&viewer, designer::CDlgViewDbData::kCount);
  std::vector<int> seen;
  bool searched = false;
  for (int i = 0; i < 100000 && viewer.Busy(); ++i) {
    QApplication::processEvents();
    const int n = count->text().toInt();
    if (seen.empty() || seen.back() != n) seen.push_back(n);
    if (!searched && n > 10000) {
      // typed while the fill runs: it waits for the rows
      viewer.Search("row99999");
      searched = true;
      EXPECT_EQ(viewer.Filter().Search(), "");
    }
  }
  EXPECT_FALSE(viewer.Busy());
  EXPECT_EQ(viewer.RowsRead(), kRows);
  EXPECT_GT(seen.size(), 3u);  // the count rose in steps while events ran
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  ASSERT_EQ(viewer.Filter().rowCount(), 1);
  EXPECT_EQ(viewer.Filter().index(0, 0).data().toInt(), 99999);

  designer::CDlgViewDbData closed(host, label);
  closed.Prepare();
  closed.show();
  // the close comes in between two steps of the fill
  QTimer::singleShot(0, &closed, [&] { closed.reject(); });
  for (int i = 0; i < 5 && closed.isVisible(); ++i) QApplication::processEvents();
  ASSERT_FALSE(closed.isVisible());
  const int when = closed.RowsRead();
  EXPECT_LT(when, kRows);
  for (int i = 0; i < 50; ++i) QApplication::processEvents();
  EXPECT_EQ(closed.RowsRead(), when);
}

}  // namespace
