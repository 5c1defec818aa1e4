#include "PrinterDrivers/svcconsole/PanelPasswordDialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "PrinterDrivers/drvze4000/Ze4000TextIds.h"
#include "PrinterDrivers/svcconsole/PanelSession.h"
#include "platform/secret/Credential.h"

namespace svc {

namespace {

constexpr int kPwPrompt = 3002, kPwEdit = 3003, kPwOk = 1, kPwCancel = 2;
constexpr int kPwMaxTyped = 100;

}  // namespace

PanelPasswordDialog::PanelPasswordDialog(QWidget* parent, const PanelSession& session, PanelSecret which)
    : DriverDialog(parent, QStringLiteral("3002")), session_(session), which_(which) {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Add(new QLabel(this), kPwPrompt));
  edit_ = Add(new QLineEdit(this), kPwEdit);
  edit_->setEchoMode(QLineEdit::Password);
  edit_->setMaxLength(kPwMaxTyped);
  layout->addWidget(edit_);
  auto* buttons = new QHBoxLayout;
  ok_ = Add(new QPushButton(this), kPwOk);
  ok_->setDefault(true);
  buttons->addWidget(ok_);
  buttons->addWidget(Add(new QPushButton(this), kPwCancel));
  layout->addLayout(buttons);
}

bool PanelPasswordDialog::OnInitDialog() {
  session_.ApplyTexts(this, {{0, IDS_PASSWORD}, {kPwOk, IDS_OK}, {kPwCancel, IDS_CANCEL}, {kPwPrompt, IDS_PANEL_PROMPT}});
  ok_->setEnabled(false);
  edit_->setFocus();
  return true;
}

void PanelPasswordDialog::OnCommand(int id, int) {
  if (id == kPwEdit) {
    ok_->setEnabled(!edit_->text().isEmpty());
  } else if (id == kPwCancel) {
    reject();
  } else if (id == kPwOk) {
    const std::string typed = edit_->text().toStdString();
    const auto file = PanelGateFile(which_);
    const plat::GateAnswer answer = file ? plat::ServiceGate(*file).Check(typed) : plat::GateAnswer::kNotSet;
    switch (answer) {
      case plat::GateAnswer::kAccepted:
        accept();
        return;
      case plat::GateAnswer::kRefused:
        QApplication::beep();
        edit_->clear();
        if (++wrong_ >= kTriesPerOpening) reject();
        return;
      case plat::GateAnswer::kLockedOut:
        session_.ErrorBox("SVCPANELLOCKED", session_.Text(IDS_PANEL_LOCKED));
        reject();
        return;
      case plat::GateAnswer::kNotSet:
        TellPasswordNotSet(session_, which_);
        reject();
        return;
    }
  }
}

bool AskPanelPassword(QWidget* parent, const PanelSession& session, PanelSecret which) {
  PanelPasswordDialog d(parent, session, which);
  return d.Start() && d.exec() == QDialog::Accepted;
}

void TellPasswordNotSet(const PanelSession& session, PanelSecret which) {
  session.ErrorBox("SVCPANELNOPASSWORD", session.Text(IDS_PANEL_NOCREDENTIAL) + "\n\n" + PanelGateCommand(which));
}

}  // namespace svc
