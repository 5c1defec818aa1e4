// The print-time printer choice and the information dialog.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <cstdio>

#include "PrinterDrivers/drvwindows/WinDriver.h"
#include "PrinterDrivers/drvwindows/WinPrintDialog.h"
#include "PrinterDrivers/framework/dialogs/HostUi.h"
#include "platform/gdi/PrintQueue.h"

namespace {

constexpr int kMaxCopies = 9999;

const char kInfoText[] =
    "The driver prints on any printer of the spooler by drawing each label.\n"
    "Driver parameters:\n"
    "  C  colour printer, B  black and white printer\n"
    "  DEF  the default printer, NODEF  choose the printer at print time,\n"
    "  PDEF  the printer on the selected port\n"
    "  D  send the label size, K  keep the page size of the printer\n"
    "  F  printer fonts\n"
    "  R0, R1, R2  merge graphics by AND, COPY (default), OR\n"
    "  X  one copy per document (X5: up to 5 label copies in one document)\n"
    "  P1, P2 ...  paper bin\n"
    "  LR  lines and boxes as rectangles\n"
    "  SB  graphics of a page as one image\n"
    "  RO90, RO180, RO270  turn the whole label\n"
    "Examples: \"c nodef k\", \"b def d p2 ro90\"";

}  // namespace

bool WinAskPrinter(WinState& z, WinPrintChoice& choice) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    DriverTrace("DrvWindows: no screen to choose a printer on");
    return false;
  }
  QDialog dialog(z.owner ? FromPrnWord<QWidget>(z.owner) : QApplication::activeWindow());
  dialog.setObjectName(QStringLiteral("PRINTDLG"));
  dialog.setWindowTitle(QStringLiteral("Print"));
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
  form->addRow(QStringLiteral("Printer"), queues);
  form->addRow(QStringLiteral("Copies"), copies);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, &dialog);
  buttons->addButton(QStringLiteral("Print"), QDialogButtonBox::AcceptRole);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  form->addRow(buttons);
  if (dialog.exec() != QDialog::Accepted || queues->currentText().isEmpty()) return false;
  choice.queue = queues->currentText().toStdString();
  choice.copies = copies->value();
  return true;
}

void WinShowInfo(WinState& z) {
  std::string detail;
  if (!z.device.empty()) {
    char line[600];
    std::snprintf(line, sizeof line, "%s (%s)\n", z.device.c_str(), z.portText.c_str());
    detail += line;
    for (std::size_t i = 0; i < z.bins.size(); ++i) {
      std::snprintf(line, sizeof line, "%2d: %s\n", int(i + 1), z.bins[i].c_str());
      detail += line;
    }
  }
  HostQuestion q;
  q.id = "DRIVERINFO";
  q.title = "Generic Windows Printer Driver Information";
  q.text = kInfoText;
  q.detail = detail;
  HostAsk(q);
}
