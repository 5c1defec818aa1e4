#include "designer/datadialogs/DialogTexts.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "designer/datadialogs/DialogHost.h"
#include "engine/core/language/EngineTextIds.h"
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

QDialogButtonBox* AddOkCancel(QDialog* dialog, int dialogId, const DialogHost& host, Qt::Orientation orientation) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, orientation, dialog);
  ui::Named(buttons->button(QDialogButtonBox::Ok), ui::kIdOk);
  ui::Named(buttons->button(QDialogButtonBox::Cancel), ui::kIdCancel);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  static constexpr tagDIALOGTEXT kTexts[] = {{ui::kIdOk, engtext::IDS_OK}, {ui::kIdCancel, engtext::IDS_CANCEL}, {0, 0}};
  SetDialogItemTexts(dialog, kTexts, host);
  if (dialogId) InstallDialogHelp(dialog, dialogId, host);
  return buttons;
}

}  // namespace designer
