/*
 * Moves values between the labeller, the current record and the window's fields. Receiving and
 * sending each hold the panel's busy mark and keep the port open for one exchange. Leave stores
 * the form first, so that the question about unsent changes already sees the modified mark.
 */
#include "tools/etipackutil/program/FormWindow.h"

#include <QCloseEvent>
#include <QPushButton>

#include "tools/etipackutil/program/Panel.h"
#include "tools/etipackutil/program/PanelTexts.h"

namespace etipack {

FormWindow::FormWindow(Panel& panel, const char* name) : panel_(panel) { setObjectName(name); }

void FormWindow::StoreForm() {
  PrinterRecord copy = panel_.Current();
  TakeForm(copy);
  if (copy == panel_.Current()) return;
  copy.modified = true;
  panel_.Current() = copy;
  panel_.setupChanged = true;
}

void FormWindow::ReceiveWith(const Read& read) {
  if (panel_.busy) return;
  {
    Panel::Busy busy(panel_);
    if (panel_.OpenPort(this)) {
      if (panel_.Link().PreparePrinter()) {
        LabellerCommands commands = panel_.Commands();
        read(commands, panel_.Current());
      }
      panel_.ClosePort();
    }
  }
  ok_->setEnabled(!panel_.Link().Silent());
  send_->setEnabled(!panel_.Link().Silent());
  // This runs after a failed read too, and the fields then show whatever the record holds. The
  // inner block has released the busy mark by now.
  ShowValues();
}

void FormWindow::SendFormWith(const Send& send) {
  if (panel_.busy) return;
  Panel::Busy busy(panel_);
  TakeForm(panel_.Current());
  if (!panel_.OpenPort(this)) return;
  if (panel_.Link().PreparePrinter()) {
    LabellerCommands commands = panel_.Commands();
    panel_.SendFailed(this, send(commands, panel_.Current()));
  } else {
    panel_.errorBox(nullptr, Text(509), Text(506));
  }
  panel_.ClosePort();
}

void FormWindow::Leave(int command) {
  StoreForm();
  if (!panel_.AskSendChanges(this)) return;
  panel_.LeaveTo(this, command);
}

void FormWindow::closeEvent(QCloseEvent* e) {
  e->ignore();
  panel_.LeaveTo(this, kOpenMain);
}

}  // namespace etipack
