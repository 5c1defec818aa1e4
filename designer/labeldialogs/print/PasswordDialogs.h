// The user passwords' dialogs: the entry of a new password (`CDlgEditPassword`), the
// prompt at start, print or exit (`CDlgCheckPassword`), and the password page of the
// program set-up (`CDlgChangePassword`). A typed password is only ever compared with the
// salted hashes of the password store; none is shown, kept or logged in the clear.
#pragma once
#include <QDialog>

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "ui/sheet/OvnPage.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class clsPasswords;

namespace designer {

class DialogHost;
struct DesignerStartup;

namespace print {

inline constexpr int kPasswordEntryChars = 30;
inline constexpr int kTriesAllowed = 3;

// A password as a dialog knows it: whether one is set and how to check a typed text.
struct PasswordCheck {
  bool set = false;
  std::function<bool(const std::u16string& typed)> matches;
};

class CDlgEditPassword : public QDialog {
 public:
  static constexpr int kDialogId = 398;
  CDlgEditPassword(PasswordCheck old, const DialogHost& host, QWidget* parent = nullptr);
  // The new password after OK (empty: the password is removed).
  const std::u16string& NewPassword() const { return new_; }
  QLineEdit* OldEntry() const { return old_; }
  QLineEdit* NewEntry() const { return newEntry_; }
  QLineEdit* RetypeEntry() const { return retype_; }
  int Failures() const { return failures_; }
  void accept() override;

 private:
  PasswordCheck check_;
  const DialogHost& host_;
  QLineEdit* old_;
  QLineEdit* newEntry_;
  QLineEdit* retype_;
  std::u16string new_;
  int failures_ = 0;
};

// Answers: 1, 2 or 3 for the password typed, -1 "Continue in Print Only mode", 0 Cancel
// or the third wrong entry.
class CDlgCheckPassword : public QDialog {
 public:
  static constexpr int kDialogId = 397;
  enum Answer { kCancelled = 0, kFirst = 1, kSecond = 2, kThird = 3, kPrintOnly = -1 };
  // mode 1 at program start, 0 otherwise.
  CDlgCheckPassword(std::array<PasswordCheck, 3> passwords, int mode, const DialogHost& host, QWidget* parent = nullptr);
  QLineEdit* Entry() const { return entry_; }
  QPushButton* PrintOnlyButton() const { return printOnly_; }
  void accept() override;
  void reject() override;

 private:
  std::array<PasswordCheck, 3> passwords_;
  int mode_;
  const DialogHost& host_;
  QLineEdit* entry_;
  QPushButton* printOnly_;
  int failures_ = 0;
};

// The password page of the program set-up sheet. Password changes reach the store at once;
// the two prompt options when the sheet's OK applies the page.
class CDlgChangePassword : public ui::OvnPage {
 public:
  static constexpr int kDialogId = 477;
  CDlgChangePassword(clsPasswords& store, const DialogHost& host, QWidget* parent = nullptr);
  void Fill() override;
  std::optional<ui::Refusal> Apply() override;
  // Runs an entry dialog; the program's is modal, tests answer it themselves.
  std::function<int(CDlgEditPassword&)> runEntry;
  // The question before a password is removed (Yes goes on); the program's is a message box.
  std::function<bool()> confirmRemove;
  void Refresh();

 private:
  enum Which { kAdmin, kEdit, kPrint, kExit };
  void Change(Which which);

  clsPasswords& store_;
  const DialogHost& host_;
  QPushButton* buttons_[4];
  QLabel* captions_[4];
  QCheckBox* promptPrint_;
  QCheckBox* promptOpen_;
  bool modified_ = false;
};

// The three passwords of the store a prompt compares with: administrator, edit, print.
std::array<PasswordCheck, 3> LabelPasswords(const clsPasswords& store);
// The password question at program start over the prompt (mode 1), as a start-up decision:
// the administrator or edit password full access, the print password or "Continue in Print
// Only mode" print only, anything else ends the program.
std::function<int()> MakeStartPasswordQuestion(DesignerStartup& state, const DialogHost& host);
// The exit password question: the prompt (mode 0) over the exit password alone; the exit
// password gives full access, anything else refuses.
std::function<int()> MakeExitPasswordQuestion(DesignerStartup& state, const DialogHost& host);
// The label password question of the print dialog's OK: in print-only mode, when the store
// asks for it (`AlwaysPromptPrint`), the prompt over the three label passwords (mode 0) and
// its answer; 1 without asking otherwise. Below 1 the print is refused.
int AskPrintPassword(const DialogHost& host, QWidget* parent);

}  // namespace print
}  // namespace designer
