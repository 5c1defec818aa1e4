#include "designer/datadialogs/DialogTexts.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "designer/datadialogs/DialogHost.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/OvnSheet.h"

namespace designer {

void SetControlText(QWidget* control, const QString& text) {
  if (auto* b = qobject_cast<QAbstractButton*>(control)) b->setText(text);
  else if (auto* l = qobject_cast<QLabel*>(control)) l->setText(text);
  else if (auto* g = qobject_cast<QGroupBox*>(control)) g->setTitle(text);
  else if (auto* e = qobject_cast<QLineEdit*>(control)) e->setText(text);
  else if (auto* c = qobject_cast<QComboBox*>(control); c && c->isEditable()) c->setEditText(text);
  else if (control) control->setWindowTitle(text);
}

void SetDialogItemTexts(QWidget* dialog, std::span<const tagDIALOGTEXT> table,
                        const std::function<std::u16string(int)>& textOf) {
  if (!dialog || !textOf) return;
  for (const tagDIALOGTEXT& entry : table) {
    if (entry.text == 0) break;
    std::u16string text = textOf(entry.text);
    if (text.size() > kDialogTextChars) text.resize(kDialogTextChars);
    if (text.empty()) continue;
    const QString q = QString::fromStdU16String(text);
    if (entry.control == 0) dialog->setWindowTitle(q);
    else if (QWidget* control = ui::Control(dialog, entry.control)) SetControlText(control, q);
  }
}

void SetDialogItemTexts(QWidget* dialog, std::span<const tagDIALOGTEXT> table, const DialogHost& host) {
  SetDialogItemTexts(dialog, table, [&host](int n) { return host.Text(n); });
}

void InstallDialogHelp(QWidget* dialog, int dialogId, const DialogHost& host) {
  ui::InstallHelpKey(dialog, [&host, dialogId] { host.ShowDialogHelp(dialogId); });
}

}  // namespace designer
