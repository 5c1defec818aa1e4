// The options dialog on the offscreen platform, with the shipped English texts: its rules
// click by click, and after a TCP link that failed at start-up the message and the dialog,
// whose OK writes the settings file as Python's configparser reads it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <map>

#include "asciisrv/core/AsciiLanguage.h"
#include "asciisrv/core/AsciiTexts.h"
#include "asciisrv/core/SetupFile.h"
#include "asciisrv/core/tests/AsciiTestSupport.h"
#include "asciisrv/dialogs/OptionsDialog.h"
#include "asciisrv/dialogs/tests/DialogTestSupport.h"
#include "asciisrv/dialogs/StartFailure.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"
#include "ui/tests/UiTestApp.h"

using namespace asciisrv;
using namespace asciisrv::optionctl;

namespace {

using asciitest::English;
using asciitest::ReadIni;

QCheckBox* Box(OptionsDialog& d, int id) { return qobject_cast<QCheckBox*>(d.Control(id)); }
QLineEdit* Edit(OptionsDialog& d, int id) { return qobject_cast<QLineEdit*>(d.Control(id)); }
bool Shown(OptionsDialog& d, int id) { return !d.Control(id)->isHidden(); }


}  // namespace

TEST(AsciiOptionsDialog, TheRulesClickByClick) {
  uitest::EnsureApp();
  English english;
  testsupport::TempFolder tmp;
  ServerSetup block;
  ReadProgramSettings(block, asciitest::W(tmp / "none.ini"));  // no Options section: the defaults
  OptionsDialog d(block, asciitest::W(tmp / "asciisrv.ini"), english.Source());
  EXPECT_EQ(d.windowTitle().toStdU16String(), english.language.Text(asciitext::IDS_OPTIONS));
  EXPECT_EQ(Box(d, kDelete)->text().toStdU16String(), english.language.Text(asciitext::IDS_CHKDELETEDATAFILES));
  // delete and rename both set by default: delete stays, rename goes
  EXPECT_TRUE(Box(d, kDelete)->isChecked());
  EXPECT_FALSE(Box(d, kRename)->isChecked());
  EXPECT_FALSE(Shown(d, kFileType));
  EXPECT_TRUE(d.OkButton()->isEnabled());
  struct Step {
    const char* what;
    std::function<void()> act;
    bool deleteChecked, fileTypeShown, backupShown, addressShown, ok;
  } steps[] = {
      {"rename", [&] { Box(d, kRename)->click(); }, false, true, false, false, false},
      {"a file type", [&] { Edit(d, kFileType)->setText("bak"); }, false, true, false, false, true},
      {"copy as well", [&] { Box(d, kCopy)->click(); }, false, true, true, false, false},
      {"a backup folder", [&] { Edit(d, kBackupDir)->setText("/srv/backup"); }, false, true, true, false, true},
      {"delete", [&] { Box(d, kDelete)->click(); }, true, false, false, false, true},
      {"rename again", [&] { Box(d, kRename)->click(); }, false, true, false, false, true},
      {"the only action off", [&] { Box(d, kRename)->click(); }, true, false, false, false, true},
      {"TCP/IP", [&] { Box(d, kUseTcp)->click(); }, true, false, false, true, true},
      {"no address", [&] { Edit(d, kAddress)->setText(""); }, true, false, false, true, false},
      {"an address", [&] { Edit(d, kAddress)->setText("127.0.0.1"); }, true, false, false, true, true},
      {"no port", [&] { Edit(d, kPort)->setText(""); }, true, false, false, true, false},
      {"port 0", [&] { Edit(d, kPort)->setText("0"); }, true, false, false, true, false},
      {"port 65536", [&] { Edit(d, kPort)->setText("65536"); }, true, false, false, true, false},
      {"a port without digits", [&] { Edit(d, kPort)->setText("http"); }, true, false, false, true, false},
      {"port 65535", [&] { Edit(d, kPort)->setText("65535"); }, true, false, false, true, true},
      {"a port", [&] { Edit(d, kPort)->setText("40000"); }, true, false, false, true, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    EXPECT_EQ(Box(d, kDelete)->isChecked(), s.deleteChecked);
    EXPECT_EQ(Shown(d, kFileType), s.fileTypeShown);
    EXPECT_EQ(Shown(d, kTimeStamp), s.fileTypeShown);
    EXPECT_EQ(Shown(d, kBackupDir), s.backupShown);
    EXPECT_EQ(Shown(d, kAddress), s.addressShown);
    EXPECT_EQ(Shown(d, kPort), s.addressShown);
    EXPECT_TRUE(Shown(d, kDoNotStart));
    EXPECT_EQ(d.OkButton()->isEnabled(), s.ok);
  }
}

// A TCP link that failed: the error box with the reason, then the options dialog; its OK
// writes the new address and port and hands the set-up file folder back. A local link that
// failed shows the box alone.
TEST(AsciiOptionsDialog, ATcpFailureAtStartOpensTheOptions) {
  uitest::EnsureApp();
  English english;
  testsupport::TempFolder tmp;
  const std::filesystem::path ini = tmp / "asciisrv.ini";
  for (const bool tcp : {true, false}) {
    SCOPED_TRACE(tcp ? "TCP" : "local");
    ServerSetup block;
    ReadProgramSettings(block, asciitest::W(ini));
    block.useIpCommunication = tcp ? 1 : 0;
    std::vector<std::string> seen;
    std::u16string folder;
    // each window as it opens (bounded: a window that never comes fails the test)
    int rounds = 0;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (++rounds >= 2000) return;
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        seen.push_back("box: " + box->text().toStdString());
        box->accept();
      } else if (auto* d = dynamic_cast<OptionsDialog*>(modal)) {
        seen.push_back("options");
        Edit(*d, kDataDir)->setText(QString::fromStdString((tmp / "setups").string()));
        Edit(*d, kAddress)->setText("127.0.0.2");
        Edit(*d, kPort)->setText("40000");
        d->OkButton()->click();
      }
    });
    poll.start();
    ShowDesignerUnreachable(block, u"No connection.", asciitest::W(ini), english.Source(),
                            [&](const std::u16string& f) { folder = f; });
    poll.stop();
    ASSERT_LT(rounds, 2000);
    if (!tcp) {
      EXPECT_EQ(seen, std::vector<std::string>{"box: No connection."});
      continue;
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"box: No connection.", "options"}));
    EXPECT_EQ(folder, asciitest::W(tmp / "setups"));
    const auto keys = ReadIni(ini);
    EXPECT_EQ(keys.at("Options/IpAddress"), "127.0.0.2");
    EXPECT_EQ(keys.at("Options/IpPort"), "40000");
    EXPECT_EQ(keys.at("Options/UseIpCommunication"), "1");
    EXPECT_EQ(keys.at("Options/DataFileDir"), (tmp / "setups").string());
  }
}
