#include "asciisrv/dialogs/EnterMovesOn.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include "ui/list/EditGrid.h"

namespace asciisrv {

EnterMovesOn::EnterMovesOn(QWidget* editor, ui::EditGrid* list, std::function<bool()> endsHere)
    : QObject(editor), editor_(editor), list_(list), endsHere_(std::move(endsHere)) {}

void EnterMovesOn::Watch() {
  // installed again each time, so it is ahead of the filter the list puts on its editor
  editor_->installEventFilter(this);
}

bool EnterMovesOn::eventFilter(QObject* watched, QEvent* event) {
  if (watched != editor_ || event->type() != QEvent::KeyPress || !list_->Editing()) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
  if (endsHere_ && endsHere_())
    list_->EndEdit(1);
  else
    QCoreApplication::postEvent(editor_, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
  return true;
}

}  // namespace asciisrv
