#include "PrinterDrivers/framework/dialogs/PageControlText.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QString>
#include <QWidget>

bool SetPageControlText(QWidget* page, int id, std::string_view text) {
  if (!page) return false;
  QWidget* control = page->findChild<QWidget*>(QString::number(id));
  if (!control) return false;
  auto* edit = qobject_cast<QLineEdit*>(control);
  if (!edit) edit = control->findChild<QLineEdit*>();  // a spin box's own edit
  if (!edit) return false;
  edit->setText(QString::fromLatin1(text.data(), qsizetype(text.size())));
  // a spin box takes the text as its value at once, as after typing and leaving it
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(control)) spin->interpretText();
  return true;
}
