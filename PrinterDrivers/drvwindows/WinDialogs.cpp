// The print-time printer choice, in the dialogs module WinDialogs.so.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <cstdio>

#include "PrinterDrivers/drvwindows/WinScreenTexts.h"
#include "PrinterDrivers/drvwindows/WinDriver.h"
#include "PrinterDrivers/drvwindows/WinPrintDialog.h"
#include "platform/module/Export.h"
#include "platform/gdi/PrintQueue.h"

namespace {

constexpr int kMaxCopies = 9999;

}  // namespace

OVN_EXPORT bool WinDialogs_AskPrinter(WinState& z, WinPrintChoice& choice) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  QDialog dialog(z.owner ? FromPrnWord<QWidget>(z.owner) : QApplication::activeWindow());
  dialog.setObjectName(QStringLiteral("PRINTDLG"));
  dialog.setWindowTitle(WinText(wintext::IDS_WIN_PRINT_HEADING));
  auto* form = new QFormLayout(&dialog);
  auto* queues = new QComboBox(&dialog);
  queues->setObjectName(QStringLiteral("queue"));
  const std::string fallback = plat::gdi::DefaultQueue();
  for (const plat::gdi::QueueInfo& q : plat::gdi::ListQueues()) queues->addItem(QString::fromStdString(q.name));
  if (!fallback.empty()) queues->setCurrentText(QString::fromStdString(fallback));
  auto* copies = new QSpinBox(&dialog);
  copies->setObjectName(QStringLiteral("copies"));
  copies->setRange(1, kMaxCopies);
  copies->setValue(std::max(choice.copies, 1));
  form->addRow(WinText(wintext::IDS_WIN_PRINT_PRINTER), queues);
  form->addRow(WinText(wintext::IDS_WIN_PRINT_COPIES), copies);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, &dialog);
  buttons->addButton(WinText(wintext::IDS_WIN_PRINT_PRINT), QDialogButtonBox::AcceptRole);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  form->addRow(buttons);
  if (dialog.exec() != QDialog::Accepted || queues->currentText().isEmpty()) return false;
  choice.queue = queues->currentText().toStdString();
  choice.copies = copies->value();
  return true;
}
