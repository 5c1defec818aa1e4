#include "tools/etipackutil/program/PasswordDialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "tools/etipackutil/program/Panel.h"
#include "tools/etipackutil/program/PanelTexts.h"

namespace etipack {

PasswordDialog::PasswordDialog(QWidget* owner, Panel& panel, bool set) : QDialog(owner), panel_(panel), set_(set) {
  setObjectName(set ? "DTSETPASSWORD" : "DTPASSWORD");
  setWindowTitle(Text(set ? 597 : 595));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(Text(set ? 598 : 596), this));
  field_ = new QLineEdit(this);
  field_->setEchoMode(QLineEdit::Password);
  field_->setMaxLength(int(kPasswordLength));
  layout->addWidget(field_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { Ok(); });
  connect(buttons, &QDialogButtonBox::rejected, this, [this] { done(0); });
}

void PasswordDialog::Ok() {
  const std::string typed = field_->text().toStdString();
  if (set_) {
    panel_.gate->SetUserPassword(typed);
    done(panel_.SaveSetup() ? 1 : 0);
    return;
  }
  const PasswordAnswer answer = panel_.gate->Check(typed);
  if (answer == PasswordAnswer::kAccepted) {
    done(1);
    return;
  }
  // the service gate stays shut for a while after too many wrong tries, in every program
  if (answer == PasswordAnswer::kServiceShut && !toldShut_) {
    toldShut_ = true;
    panel_.errorBox(this, Text(504), Text(775));
  }
  if (++wrong_ >= 3) {
    done(-1);
    return;
  }
  field_->clear();
  QApplication::beep();
}

int RequirePassword(QWidget* owner, Panel& panel) {
  if (panel.gate->Accepted()) return 1;
  PasswordDialog ask(owner, panel, false);
  return ask.exec();
}

void ChangeUserPassword(QWidget* owner, Panel& panel) {
  panel.gate->ForgetUser();
  const int result = RequirePassword(owner, panel);
  if (result < 0) {
    QTimer::singleShot(0, &panel, [p = &panel] { p->Command(kQuit); });
    return;
  }
  if (result == 0) return;
  PasswordDialog set(owner, panel, true);
  set.exec();
}

}  // namespace etipack
