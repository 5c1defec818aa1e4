// The password page, the entry and the prompt over the designer's password store; the
// store's file read back with the sqlite3 tool.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "designer/datadialogs/tests/DialogFixture.h"
#include "designer/labeldialogs/print/PasswordDialogs.h"
#include "engine/printing/stores/Passwords.h"
#include "engine/printing/stores/WorkspaceStores.h"
#include "testsupport/TempFolder.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/Refusal.h"

namespace {

using designer::print::CDlgChangePassword;
using designer::print::CDlgCheckPassword;
using designer::print::CDlgEditPassword;
using designer::print::PasswordCheck;

struct PasswordFixture : testing::Test {
  PasswordFixture() : store(*PasswordsOf(d.state->workspace)), page(store, *d.host) {
    page.runEntry = [this](CDlgEditPassword& entry) {
      if (entry.OldEntry()) entry.OldEntry()->setText(old);
      entry.NewEntry()->setText(typed);
      entry.RetypeEntry()->setText(typed);
      entry.accept();
      return entry.result();
    };
    page.confirmRemove = [this] { return ++removeQuestions, true; };
    page.Fill();
  }
  void Set(int button, const QString& oldText, const QString& newText) {
    old = oldText;
    typed = newText;
    ui::Control<QPushButton>(&page, button)->click();
  }
  bool Enabled(int id) { return ui::Control<QWidget>(&page, id)->isEnabled(); }
  dialogtest::Designer d;
  clsPasswords& store;
  CDlgChangePassword page;
  QString old, typed;
  int removeQuestions = 0;
};

TEST_F(PasswordFixture, EditAndPrintPasswordsNeedTheOnesAboveThem) {
  EXPECT_FALSE(Enabled(1218));
  EXPECT_FALSE(Enabled(1216));
  EXPECT_FALSE(ui::Control<QCheckBox>(&page, 1185)->isVisibleTo(&page));
  Set(1116, "", "admin1");
  EXPECT_TRUE(store.HasPassword());
  EXPECT_TRUE(Enabled(1218));
  EXPECT_FALSE(Enabled(1216));
  Set(1218, "", "edit1");
  EXPECT_TRUE(Enabled(1216));
  Set(1216, "", "print1");
  EXPECT_TRUE(store.HasPrintPassword());
  EXPECT_TRUE(ui::Control<QCheckBox>(&page, 1185)->isVisibleTo(&page));
  // removing the edit password removes the print password, after a question
  Set(1218, "edit1", "");
  EXPECT_EQ(removeQuestions, 1);
  EXPECT_FALSE(store.HasEditPassword());
  EXPECT_FALSE(store.HasPrintPassword());
  EXPECT_TRUE(store.HasPassword());
  EXPECT_FALSE(Enabled(1216));
  // a wrong old password changes nothing
  Set(1116, "wrong", "other");
  EXPECT_TRUE(store.CheckPassword(u"admin1"));
}

TEST_F(PasswordFixture, NoPasswordIsStoredInTheClear) {
  Set(1116, "", "Adm1nSecret");
  Set(1218, "", "EditSecret");
  Set(1216, "", "PrintSecret");
  Set(1117, "", "ExitSecret");
  const std::string file = (d.inst.setup() / "Ovn.psw").string();
  int status = -1;
  const std::string dump = testsupport::RunCommand("sqlite3 " + testsupport::ShellQuote(file) + " .dump 2>&1", &status);
  EXPECT_EQ(status, 0) << dump;
  EXPECT_NE(dump.find("INSERT"), std::string::npos) << dump;
  for (const char* secret : {"Adm1nSecret", "EditSecret", "PrintSecret", "ExitSecret"}) {
    EXPECT_EQ(dump.find(secret), std::string::npos) << secret;
  }
}

TEST(PasswordEntry, TheThirdWrongOldPasswordCancelsAndMismatchesStay) {
  dialogtest::Designer d;
  CDlgEditPassword entry({true, [](const std::u16string& t) { return t == u"old"; }}, *d.host);
  for (int i = 0; i < 2; ++i) {
    entry.OldEntry()->setText("bad");
    entry.accept();
    EXPECT_EQ(entry.result(), QDialog::Rejected);
    EXPECT_FALSE(ui::RefusalOf(entry.OldEntry()).isEmpty());
  }
  entry.OldEntry()->setText("old");
  entry.NewEntry()->setText("a");
  entry.RetypeEntry()->setText("b");
  entry.accept();
  EXPECT_FALSE(ui::RefusalOf(entry.RetypeEntry()).isEmpty());
  EXPECT_EQ(entry.OldEntry()->maxLength(), 30);
  entry.OldEntry()->setText("bad");
  entry.accept();
  EXPECT_EQ(entry.Failures(), 3);
  EXPECT_FALSE(entry.isVisible());
}

PasswordCheck Is(const std::u16string& password) {
  return {!password.empty(), [password](const std::u16string& t) { return t == password; }};
}

TEST(PasswordPrompt, AnswersByTheTypedPassword) {
  dialogtest::Designer d;
  struct Case {
    std::array<std::u16string, 3> passwords;
    int mode;
    std::vector<QString> typed;  // entries in turn; "<print>" presses the print-only button
    int answer;
    bool printOnlyShown;
  } cases[] = {
      {{u"adm", u"edt", u"prt"}, 1, {"adm"}, 1, false},
      {{u"adm", u"edt", u"prt"}, 1, {"edt"}, 2, false},
      {{u"adm", u"edt", u"prt"}, 1, {"x", "prt"}, 3, false},
      {{u"adm", u"edt", u""}, 1, {"<print>"}, -1, true},
      {{u"adm", u"edt", u""}, 0, {"adm"}, 1, false},
      {{u"adm", u"", u""}, 1, {"a", "b", "c"}, 0, true},
      // the exit prompt: the print password is a wrong entry
      {{u"ext", u"", u""}, 0, {"prt", "prt", "prt"}, 0, false},
      {{u"ext", u"", u""}, 0, {"prt", "ext"}, 1, false},
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(row++);
    CDlgCheckPassword prompt({Is(c.passwords[0]), Is(c.passwords[1]), Is(c.passwords[2])}, c.mode, *d.host);
    EXPECT_EQ(prompt.PrintOnlyButton()->isVisibleTo(&prompt), c.printOnlyShown);
    prompt.setResult(-99);
    for (const QString& t : c.typed) {
      if (t == "<print>") {
        prompt.PrintOnlyButton()->click();
        break;
      }
      prompt.Entry()->setText(t);
      prompt.accept();
    }
    EXPECT_EQ(prompt.result(), c.answer);
  }
}

TEST(PasswordPrompt, RaisingAccessWhilePrintOnlyIsTold) {
  dialogtest::Designer d;
  CDlgCheckPassword prompt({Is(u"adm"), Is(u"edt"), Is(u"prt")}, 0, *d.host);
  prompt.Entry()->setText("adm");
  prompt.accept();
  EXPECT_EQ(prompt.result(), 1);
  ASSERT_EQ(d.Messages().size(), 1u);
}

}  // namespace
