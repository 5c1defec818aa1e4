#include "designer/labeldialogs/print/PasswordDialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/DialogTexts.h"
#include "engine/core/language/EngineTextIds.h"
#include "designer/shell/DesignerStartup.h"
#include "engine/printing/stores/Passwords.h"
#include "engine/printing/stores/WorkspaceStores.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/OvnSheet.h"
#include "ui/sheet/Refusal.h"

namespace designer::print {
namespace {

constexpr tagDIALOGTEXT kEntryTexts[] = {{ui::kIdOk, engtext::IDS_OK}, {ui::kIdCancel, engtext::IDS_CANCEL}, {0, 0}};

QLineEdit* PasswordEntry(QWidget* parent, int id) {
  auto* e = ui::Named(new QLineEdit(parent), id);
  e->setEchoMode(QLineEdit::Password);
  e->setMaxLength(kPasswordEntryChars);
  return e;
}

bool Matches(const PasswordCheck& p, const std::u16string& typed) {
  if (!p.set) return typed.empty();
  return p.matches && p.matches(typed);
}

}  // namespace

CDlgEditPassword::CDlgEditPassword(PasswordCheck old, const DialogHost& host, QWidget* parent)
    : QDialog(parent), check_(std::move(old)), host_(host) {
  setWindowTitle(host.QText(engtext::IDS_DLG_EDITPASSWORD));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  old_ = PasswordEntry(this, 1081);
  newEntry_ = PasswordEntry(this, 1082);
  retype_ = PasswordEntry(this, 399);
  auto* oldCaption = ui::Named(new QLabel(host_.QText(engtext::IDS_OLDPASSWORD), this), 1078);
  form->addRow(oldCaption, old_);
  form->addRow(ui::Named(new QLabel(host_.QText(engtext::IDS_NEWPASSWORD), this), 1079), newEntry_);
  form->addRow(ui::Named(new QLabel(host_.QText(engtext::IDS_RETYPENEWPASSWORD), this), 1080), retype_);
  layout->addLayout(form);
  layout->addWidget(ui::OkCancelButtons(this));
  // without an old password there is nothing to type first: the rows below move up
  if (!check_.set) {
    form->removeRow(0);
    old_ = nullptr;
  }
  SetDialogItemTexts(this, kEntryTexts, host);
  InstallDialogHelp(this, kDialogId, host);
}

void CDlgEditPassword::accept() {
  ui::ClearRefusals(this);
  const std::u16string typedOld = old_ ? old_->text().toStdU16String() : std::u16string();
  if (!Matches(check_, typedOld)) {
    if (++failures_ >= kTriesAllowed) return QDialog::reject();
    old_->clear();
    return ui::ShowRefusal({host_.QText(engtext::IDS_PSW_OLDNOTRIGHT), old_});
  }
  if (newEntry_->text() != retype_->text()) {
    retype_->clear();
    return ui::ShowRefusal({host_.QText(engtext::IDS_PSW_NEWDIFFER), retype_});
  }
  new_ = newEntry_->text().toStdU16String();
  QDialog::accept();
}

CDlgCheckPassword::CDlgCheckPassword(std::array<PasswordCheck, 3> passwords, int mode, const DialogHost& host,
                                     QWidget* parent)
    : QDialog(parent), passwords_(std::move(passwords)), mode_(mode), host_(host) {
  setWindowTitle(host.QText(engtext::IDS_DLG_CHECKPASSWORD));
  auto* layout = new QVBoxLayout(this);
  entry_ = PasswordEntry(this, 1077);
  layout->addWidget(entry_);
  auto* buttons = ui::OkCancelButtons(this);
  layout->addWidget(buttons);
  printOnly_ = ui::Named(new QPushButton(host_.QText(engtext::IDS_DLG_CONTINUEINPRINTONLYMODE), this), 1116);
  layout->addWidget(printOnly_);
  connect(printOnly_, &QPushButton::clicked, this, [this] { done(kPrintOnly); });
  SetDialogItemTexts(this, kEntryTexts, host);
  InstallDialogHelp(this, kDialogId, host);
  // print only is offered at start, and only while no print password would give it
  printOnly_->setVisible(mode_ == 1 && !passwords_[2].set);
  if (mode_ == 1)
    if (auto* cancel = ui::Control<QPushButton>(buttons, ui::kIdCancel)) cancel->setText(host.QText(engtext::IDS_QUIT));
}

void CDlgCheckPassword::accept() {
  ui::ClearRefusals(this);
  const std::u16string typed = entry_->text().toStdU16String();
  int answer = kCancelled;
  if (Matches(passwords_[0], typed))
    answer = kFirst;
  else if (passwords_[1].set && Matches(passwords_[1], typed))
    answer = kSecond;
  else if (passwords_[2].set && Matches(passwords_[2], typed))
    answer = kThird;
  entry_->clear();
  if (answer == kCancelled) {
    if (++failures_ >= kTriesAllowed) return done(kCancelled);
    return ui::ShowRefusal({host_.QText(engtext::IDS_PSW_WRONGTRY).arg(failures_).arg(kTriesAllowed), entry_});
  }
  if (mode_ == 0 && passwords_[2].set && answer != kThird)
    host_.Message({host_.Text(engtext::IDS_USERACCESS_ELEVATION), host_.Text(engtext::IDS_INFORMATION),
                   kIconInformation, kButtonsOk},
                  this);
  done(answer);
}

void CDlgCheckPassword::reject() { done(kCancelled); }

CDlgChangePassword::CDlgChangePassword(clsPasswords& store, const DialogHost& host, QWidget* parent)
    : OvnPage(kDialogId, ui::ApplyWhen::OnlyIfShown, parent), store_(store), host_(host) {
  auto* grid = new QGridLayout(this);
  const struct {
    int caption, button;
    int text;
  } rows[] = {{1136, 1116, engtext::IDS_DLG_ADMINISTRATORPASSWORD},
              {1217, 1218, engtext::IDS_DLG_EDITLABELPASSWORD},
              {1219, 1216, engtext::IDS_DLG_PRINTLABELPASSWORD},
              {1138, 1117, engtext::IDS_DLG_EXITPASSWORD}};
  for (int i = 0; i < 4; ++i) {
    captions_[i] = ui::Named(new QLabel(host_.QText(rows[i].text), this), rows[i].caption);
    buttons_[i] = ui::Named(new QPushButton(host_.QText(engtext::IDS_DLG_CHANGEPASSWORD), this), rows[i].button);
    grid->addWidget(captions_[i], i, 0);
    grid->addWidget(buttons_[i], i, 1);
    connect(buttons_[i], &QPushButton::clicked, this, [this, i] { Change(static_cast<Which>(i)); });
  }
  promptPrint_ = ui::Named(new QCheckBox(host_.QText(engtext::IDS_DLG_ALWAYSPROMPTWHENPRINTINGLABE), this), 1185);
  promptOpen_ = ui::Named(new QCheckBox(host_.QText(engtext::IDS_DLG_ALWAYSPROMPTWHENOPENINGLABEL), this), 1214);
  grid->addWidget(promptPrint_, 4, 0, 1, 2);
  grid->addWidget(promptOpen_, 5, 0, 1, 2);
  connect(promptPrint_, &QCheckBox::clicked, this, [this] { modified_ = true; });
  connect(promptOpen_, &QCheckBox::clicked, this, [this] { modified_ = true; });
  runEntry = [](CDlgEditPassword& d) { return d.exec(); };
  confirmRemove = [this] {
    return host_.Message({host_.Text(engtext::IDS_PSW_REMOVEPROMPT), host_.Text(engtext::IDS_WARNING), kIconWarning,
                          kButtonsYesNo},
                         this) == kResultYes;
  };
}

void CDlgChangePassword::Fill() {
  promptPrint_->setChecked(store_.GetPrintPrompt() != 0);
  promptOpen_->setChecked(store_.GetOpenPrompt() != 0);
  Refresh();
}

void CDlgChangePassword::Refresh() {
  const QString fresh = host_.QText(engtext::IDS_NEWPASSWORD), change = host_.QText(engtext::IDS_CHANGEPASSWORD);
  const bool admin = store_.HasPassword(), edit = store_.HasEditPassword(), print = store_.HasPrintPassword();
  buttons_[kAdmin]->setText(admin ? change : fresh);
  buttons_[kEdit]->setText(admin && edit ? change : fresh);
  const bool printGroup = admin && edit;
  buttons_[kPrint]->setText(printGroup && print ? change : fresh);
  for (Which w : {kEdit}) {
    captions_[w]->setEnabled(admin);
    buttons_[w]->setEnabled(admin);
  }
  captions_[kPrint]->setEnabled(printGroup);
  buttons_[kPrint]->setEnabled(printGroup);
  promptPrint_->setVisible(printGroup && print);
  promptOpen_->setVisible(printGroup && print);
  buttons_[kExit]->setText(store_.HasExitPassword() ? change : fresh);
  buttons_[kExit]->setEnabled(true);
}

void CDlgChangePassword::Change(Which which) {
  clsPasswords& s = store_;
  PasswordCheck old;
  switch (which) {
    case kAdmin: old = {s.HasPassword() != 0, [&s](const std::u16string& t) { return s.CheckPassword(t) != 0; }}; break;
    case kEdit: old = {s.HasEditPassword() != 0, [&s](const std::u16string& t) { return s.CheckEditPassword(t) != 0; }}; break;
    case kPrint: old = {s.HasPrintPassword() != 0, [&s](const std::u16string& t) { return s.CheckPrintPassword(t) != 0; }}; break;
    case kExit: old = {s.HasExitPassword() != 0, [&s](const std::u16string& t) { return s.CheckExitPassword(t) != 0; }}; break;
  }
  const bool wasSet = old.set;
  CDlgEditPassword entry(std::move(old), host_, this);
  if (runEntry(entry) != QDialog::Accepted) return;
  const std::u16string& text = entry.NewPassword();
  // a password (and those that depend on it) goes only after a question
  if (text.empty() && wasSet && !(confirmRemove && confirmRemove())) return;
  switch (which) {
    case kAdmin:
      s.SetPassword(text);
      if (text.empty()) s.SetEditPassword(u""), s.SetPrintPassword(u"");
      break;
    case kEdit:
      s.SetEditPassword(text);
      if (text.empty()) s.SetPrintPassword(u"");
      break;
    case kPrint: s.SetPrintPassword(text); break;
    case kExit: s.SetExitPassword(text); break;
  }
  s.SetPrintPrompt(promptPrint_->isChecked());
  s.SetOpenPrompt(promptOpen_->isChecked());
  if (!s.WritePasswords()) host_.Error(host_.Text(engtext::IDS_PSW_NOTSTORED), this);
  modified_ = false;
  Refresh();
}

std::optional<ui::Refusal> CDlgChangePassword::Apply() {
  if (!modified_) return std::nullopt;
  store_.SetPrintPrompt(promptPrint_->isChecked());
  store_.SetOpenPrompt(promptOpen_->isChecked());
  if (!store_.WritePasswords()) return ui::Refusal{host_.QText(engtext::IDS_PSW_NOTSTORED), promptPrint_};
  modified_ = false;
  return std::nullopt;
}

std::array<PasswordCheck, 3> LabelPasswords(const clsPasswords& s) {
  return {PasswordCheck{s.HasPassword() != 0, [&s](const std::u16string& t) { return s.CheckPassword(t) != 0; }},
          PasswordCheck{s.HasEditPassword() != 0, [&s](const std::u16string& t) { return s.CheckEditPassword(t) != 0; }},
          PasswordCheck{s.HasPrintPassword() != 0, [&s](const std::u16string& t) { return s.CheckPrintPassword(t) != 0; }}};
}

std::function<int()> MakeStartPasswordQuestion(DesignerStartup& state, const DialogHost& host) {
  return [&state, &host]() -> int {
    const clsPasswords* store = PasswordsOf(state.workspace);
    if (!store) return kPasswordRefused;
    CDlgCheckPassword prompt(LabelPasswords(*store), 1, host);
    switch (prompt.exec()) {
      case CDlgCheckPassword::kFirst:
      case CDlgCheckPassword::kSecond: return kPasswordFull;
      case CDlgCheckPassword::kThird: return kPasswordPrintOnly;
      case CDlgCheckPassword::kPrintOnly: return kPasswordReadOnlyResetPrompts;
      default: return kPasswordRefused;
    }
  };
}

std::function<int()> MakeExitPasswordQuestion(DesignerStartup& state, const DialogHost& host) {
  return [&state, &host]() -> int {
    const clsPasswords* store = PasswordsOf(state.workspace);
    if (!store) return kPasswordRefused;
    std::array<PasswordCheck, 3> exit;
    exit[0] = PasswordCheck{store->HasExitPassword() != 0,
                            [store](const std::u16string& t) { return store->CheckExitPassword(t) != 0; }};
    CDlgCheckPassword prompt(exit, 0, host);
    return prompt.exec() == CDlgCheckPassword::kFirst ? kPasswordFull : kPasswordRefused;
  };
}

int AskPrintPassword(const DialogHost& host, QWidget* parent) {
  DesignerStartup& state = host.State();
  const clsPasswords* store = PasswordsOf(state.workspace);
  // print only: the start-up's answer took editing away (the print password, or "Continue
  // in Print Only mode")
  if (!store || !state.editLock || !store->GetPrintPrompt()) return 1;
  CDlgCheckPassword prompt(LabelPasswords(*store), 0, host, parent);
  return prompt.exec();
}

}  // namespace designer::print
