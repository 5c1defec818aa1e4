#include "asciisrv/dialogs/Refusal.h"

#include <QApplication>
#include <QLineEdit>
#include <QToolTip>

namespace asciisrv {

void ShowRefusal(QWidget* at, const QString& reason) {
  QApplication::beep();
  if (!at) return;
  at->setToolTip(reason);
  QToolTip::showText(at->mapToGlobal(QPoint(0, at->height())), reason, at);
}

void ExplainRefusedInput(QLineEdit* edit, const QString& reason) {
  QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit, reason] { ShowRefusal(edit, reason); });
}

}  // namespace asciisrv
