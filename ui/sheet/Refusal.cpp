#include "ui/sheet/Refusal.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>

namespace ui {
namespace {
const char kNoteName[] = "refusal";
const char kForProperty[] = "refusalFor";

QWidget* WindowOf(QWidget* control) {
  // a page of a sheet is the window the note lives in, so it moves with its tab
  for (QWidget* w = control->parentWidget(); w; w = w->parentWidget())
    if (w->property("ovnPage").toBool() || w->isWindow()) return w;
  return control->window();
}
}  // namespace

void ShowRefusal(const Refusal& refusal) {
  if (!refusal.control) return;
  ShowNote(refusal);
  QWidget* note = nullptr;
  for (QLabel* n : WindowOf(refusal.control)->findChildren<QLabel*>(kNoteName)) note = n;
  refusal.control->setFocus();
  if (auto* edit = qobject_cast<QLineEdit*>(refusal.control)) {
    edit->selectAll();
    if (note) QObject::connect(edit, &QLineEdit::textEdited, note, [note] { note->deleteLater(); });
  }
}

void ShowNote(const Refusal& refusal) {
  if (!refusal.control) return;
  QWidget* window = WindowOf(refusal.control);
  ClearRefusals(window);
  auto* note = new QLabel(refusal.message, window);
  note->setObjectName(kNoteName);
  note->setProperty(kForProperty, QVariant::fromValue<QObject*>(refusal.control));
  note->setWordWrap(true);
  note->setAutoFillBackground(true);
  QPalette p = note->palette();
  p.setColor(QPalette::Window, QColor(255, 236, 236));
  p.setColor(QPalette::WindowText, QColor(160, 0, 0));
  note->setPalette(p);
  const QPoint at = refusal.control->mapTo(window, QPoint(0, refusal.control->height() + 1));
  note->setMaximumWidth(std::max(window->width() - at.x(), 120));
  note->adjustSize();
  note->move(at);
  note->raise();
  note->show();
}

void ClearRefusals(QWidget* window) {
  if (!window) return;
  for (QLabel* note : window->findChildren<QLabel*>(kNoteName)) {
    note->hide();
    note->deleteLater();
    note->setObjectName(QString());
  }
}

QString RefusalOf(const QWidget* control) {
  if (!control) return {};
  for (QWidget* w = control->parentWidget(); w; w = w->parentWidget())
    for (QLabel* note : w->findChildren<QLabel*>(kNoteName))
      if (note->property(kForProperty).value<QObject*>() == control) return note->text();
  return {};
}

}  // namespace ui
