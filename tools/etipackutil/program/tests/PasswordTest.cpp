// The password gate's windows on the main window: three wrong entries end the program; an
// accepted password lets a new user password be set, which the setup file keeps hashed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "designer/datadialogs/tests/IniReadBack.h"
#include "tools/etipackutil/program/MainWindow.h"
#include "tools/etipackutil/program/PasswordDialogs.h"
#include "tools/etipackutil/program/tests/PanelOnLine.h"

namespace {

using EtipackPasswordWindows = PanelOnLine;

// Types each entry into the next password window that shows, and presses Ok.
void Answer(std::vector<std::string> entries) {
  auto* timer = new QTimer;
  auto left = std::make_shared<std::vector<std::string>>(std::move(entries));
  QObject::connect(timer, &QTimer::timeout, [timer, left] {
    auto* d = dynamic_cast<etipack::PasswordDialog*>(QApplication::activeModalWidget());
    if (!d) return;
    if (left->empty()) {
      timer->deleteLater();
      return;
    }
    d->Field()->setText(QString::fromStdString(left->front()));
    left->erase(left->begin());
    d->Ok();
  });
  timer->start(10);
}

TEST_F(EtipackPasswordWindows, ThreeWrongEntriesEndTheProgram) {
  SetServicePassword("service");
  panel->Command(etipack::kOpenMain);
  auto* main = dynamic_cast<etipack::MainWindow*>(panel->OpenWindow());
  ASSERT_TRUE(main);
  Answer({"servic", "services", "xservice"});
  main->PasswordButton()->click();
  EXPECT_FALSE(panel->gate->Accepted());
  EXPECT_TRUE(Until([&] { return panel->OpenWindow() == nullptr; }));
}

TEST_F(EtipackPasswordWindows, TheNewUserPasswordIsKeptAsASaltedHash) {
  SetServicePassword("service");
  panel->Command(etipack::kOpenMain);
  auto* main = dynamic_cast<etipack::MainWindow*>(panel->OpenWindow());
  ASSERT_TRUE(main);
  Answer({"service", "fifteen-chars15"});
  main->PasswordButton()->click();
  ASSERT_NE(panel->OpenWindow(), nullptr);
  const dialogtest::IniSections ini = dialogtest::ReadIni(panel->setupFile);
  ASSERT_EQ(ini.count("CONFIG"), 1u);
  const std::string stored = ini.at("CONFIG").at("PASSWORD");
  EXPECT_TRUE(stored.starts_with("$argon2id$")) << stored;
  EXPECT_EQ(stored.find("fifteen"), std::string::npos);
  etipack::PasswordGate later({}, etipack::ReadUserPasswordHash(panel->setupFile));
  EXPECT_EQ(later.Check("fifteen-chars1"), etipack::PasswordAnswer::kRefused);
  EXPECT_EQ(later.Check("fifteen-chars15"), etipack::PasswordAnswer::kAccepted);
}

}  // namespace
