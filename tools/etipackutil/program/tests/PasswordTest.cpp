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
#include "platform/secret/Credential.h"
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

namespace {

// The service credential as the administrator sets it with the real OvnServiceCredential,
// in a configuration folder of the test's own, and the panel finding it where that command
// wrote it.
class EtipackServiceCredential : public PanelOnLine {
 public:
  void SetUp() override {
    const char* kept = std::getenv("XDG_CONFIG_HOME");
    if (kept) keptConfig = kept;
    hadConfig = kept != nullptr;
    ::setenv("XDG_CONFIG_HOME", (config / "config").c_str(), 1);
    int status = 0;
    const std::string out = testsupport::RunCommand(
        "printf 'service\\n' | " +
            testsupport::ShellQuote((std::filesystem::path(testsupport::BinDir()) / "OvnServiceCredential").string()) +
            " 2>&1",
        &status);
    ASSERT_EQ(status, 0) << out;
    PanelOnLine::SetUp();
  }
  void TearDown() override {
    PanelOnLine::TearDown();
    if (hadConfig)
      ::setenv("XDG_CONFIG_HOME", keptConfig.c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
  }
  std::optional<std::filesystem::path> ServiceFileForStart() override { return std::nullopt; }
  testsupport::TempFolder config;
  std::string keptConfig;
  bool hadConfig = false;
};

TEST_F(EtipackServiceCredential, TheAdministratorsCredentialOpensAndShutsAfterWrongTries) {
  panel->Command(etipack::kOpenMain);
  auto* main = dynamic_cast<etipack::MainWindow*>(panel->OpenWindow());
  ASSERT_TRUE(main);
  // the credential opens whatever case it is typed in, as the service gate compares it
  Answer({"Service", "new user"});
  main->PasswordButton()->click();
  EXPECT_TRUE(panel->gate->Accepted());

  // another run: wrong tries shut the gate, for the right credential too
  panel->gate = std::make_unique<etipack::PasswordGate>(plat::ServiceGate::DefaultFile(), std::string());
  Answer({"wrong1", "wrong2", "wrong3"});
  main->PasswordButton()->click();
  EXPECT_TRUE(Until([&] { return panel->OpenWindow() == nullptr; }));
  panel->Command(etipack::kOpenMain);
  main = dynamic_cast<etipack::MainWindow*>(panel->OpenWindow());
  ASSERT_TRUE(main);
  Answer({"wrong4", "wrong5", "service"});
  main->PasswordButton()->click();
  EXPECT_FALSE(panel->gate->Accepted());
  EXPECT_EQ(boxes, std::vector<std::string>{
                       "ERROR: Too many wrong passwords: the service password is locked for a few minutes."});
}

}  // namespace
