// For the tests of the database question: the label's own database as a SQLite file behind
// a connection of the database connection module ("Stock"), beside a connection whose file
// cannot be opened ("Gone"); and the designer's message boxes shown on the offscreen screen
// and answered with a click while an answerer lives.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/label/content/NewDb.h"
#include "engine/label/model/Label.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TextConvert.h"
#include "testsupport/db/ConnectionFile.h"
#include "testsupport/db/OdbcTestConfig.h"

namespace dialogtest {

struct SqliteConnections {
  SqliteConnections()
      : SqliteConnections("CREATE TABLE stock(id INTEGER, picture TEXT); INSERT INTO stock VALUES(1,'a.png');",
                          {"id", "picture"}) {}
  // "Stock" over the table "stock" that `sql` makes, with these columns.
  SqliteConnections(const std::string& sql, const std::vector<std::string>& columns) {
    testsupport::db::UseTestOdbcConfig();
    std::string error;
    std::vector<testsupport::db::ConnectionColumn> listed;
    for (const std::string& c : columns) listed.push_back({c, "", "", ""});
    conns = testsupport::db::WriteSqliteConnection(folder.path(), "Stock", "stock", sql, listed, &error);
    EXPECT_FALSE(conns.empty()) << error;
    // a data source whose file lies in a folder that does not exist
    EXPECT_TRUE(testsupport::db::WriteConnectionFile(
        conns, "Gone",
        {{"DatabaseType", "16"}, {"Filename", (folder.path() / "missing" / "gone.db").string()}, {"Tables", "stock"}},
        {{"id", "", "", ""}}, &error))
        << error;
  }
  // The label reads its connections from this folder.
  void Init(CLabel& label) const {
    ASSERT_EQ(label.NewDb().Init(testsupport::text::W(conns.string()).c_str(),
                                 testsupport::text::W(folder.path().string()).c_str()),
              1);
  }
  // The label's connection name; the record set looks for it in this folder.
  void Bind(CLabel& label, const char16_t* name) const {
    Init(label);
    label.PutOdbcConnectionNameIntoLabel(name, nullptr);
  }
  testsupport::TempFolder folder;
  std::filesystem::path conns;
};

// While it lives, the designer's messages are shown as boxes (not written to the fixture's
// answer file) and each box is answered by a click on `button`.
class BoxAnswerer {
 public:
  explicit BoxAnswerer(QMessageBox::StandardButton button) : button_(button) {
    if (const char* file = std::getenv("OVN_AUTO_ANSWER")) saved_ = file;
    unsetenv("OVN_AUTO_ANSWER");
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->button(button_)) return;
      texts.push_back(box->text().toStdString());
      titles.push_back(box->windowTitle().toStdString());
      QTest::mouseClick(box->button(button_), Qt::LeftButton);
    });
    timer_.start();
  }
  ~BoxAnswerer() {
    timer_.stop();
    if (!saved_.empty()) setenv("OVN_AUTO_ANSWER", saved_.c_str(), 1);
  }
  BoxAnswerer(const BoxAnswerer&) = delete;
  BoxAnswerer& operator=(const BoxAnswerer&) = delete;

  std::vector<std::string> texts, titles;

 private:
  QMessageBox::StandardButton button_;
  std::string saved_;
  QTimer timer_;
};

}  // namespace dialogtest
