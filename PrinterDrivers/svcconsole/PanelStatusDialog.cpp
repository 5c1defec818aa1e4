#include "PrinterDrivers/svcconsole/PanelStatusDialog.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "PrinterDrivers/drvze4000/Ze4000TextIds.h"
#include "PrinterDrivers/svcconsole/PanelSession.h"
#include "platform/trace/Clock.h"

namespace svc {

namespace {

enum : int {
  kSdQuit = 1,
  kSdStatusLabel = 3001,
  kSdErrorLabel = 3002,
  kSdStatusText = 3013,
  kSdErrorText = 3014,
  kSdPrintedLabel = 3093,
  kSdToPrintLabel = 3095,
  kSdPrinted = 3096,
  kSdToPrint = 3097,
  kSdPrint = 3107,
  kSdAbortPrint = 3108,
};

constexpr int kSdPollMs = 250;
constexpr std::uint32_t kSdAbortSettleMs = 50;

}  // namespace

PanelStatusDialog::PanelStatusDialog(QWidget* parent, PanelSession& session)
    : DriverDialog(parent, QStringLiteral("3001")), session_(session), timer_(new QTimer(this)) {
  auto* grid = new QGridLayout(this);
  int row = 0;
  for (auto [label, edit] : {std::pair{kSdStatusLabel, kSdStatusText}, std::pair{kSdErrorLabel, kSdErrorText},
                             std::pair{kSdPrintedLabel, kSdPrinted}, std::pair{kSdToPrintLabel, kSdToPrint}}) {
    grid->addWidget(Add(new QLabel(this), label), row, 0);
    auto* e = Add(new QLineEdit(this), edit);
    e->setReadOnly(true);
    grid->addWidget(e, row++, 1);
  }
  grid->addWidget(Add(new QPushButton(this), kSdPrint), row, 0);
  grid->addWidget(Add(new QPushButton(this), kSdAbortPrint), row++, 1);
  grid->addWidget(Add(new QPushButton(this), kSdQuit), row, 0, 1, 2);
  connect(timer_, &QTimer::timeout, this, [this] { Query(); });
}

bool PanelStatusDialog::OnInitDialog() {
  session_.ApplyTexts(this, {{0, IDS_PANEL_STATUS},
                             {kSdStatusLabel, IDS_PANEL_STATUS},
                             {kSdErrorLabel, IDS_PANEL_ERRORSTATUS},
                             {kSdPrintedLabel, IDS_PANEL_PRINTED},
                             {kSdToPrintLabel, IDS_PANEL_TOPRINT},
                             {kSdPrint, IDS_PANEL_PRINT},
                             {kSdAbortPrint, IDS_PANEL_ABORTPRINT},
                             {kSdQuit, IDS_PANEL_QUIT}});
  const bool counts = IsZe4000(session_.printer.model);
  for (int id : {kSdPrintedLabel, kSdToPrintLabel, kSdPrinted, kSdToPrint}) findChild<QWidget*>(QString::number(id))->setVisible(counts);
  Query();
  timer_->start(kSdPollMs);
  return true;
}

void PanelStatusDialog::Query() {
  last_ = QueryPrinterStatus(session_.channel, session_.printer.model, session_.printer.angle, false);
  Control<QLineEdit>(kSdStatusText)->setText(QString::fromLocal8Bit(session_.Text(last_.statusText)));
  auto* error = Control<QLineEdit>(kSdErrorText);
  error->setText(last_.errorText ? QString::fromLocal8Bit(session_.Text(last_.errorText)) : QString());
  error->setStyleSheet(last_.error ? QStringLiteral("color: rgb(255,0,0)") : QStringLiteral("color: rgb(0,128,0)"));
  if (IsZe4000(session_.printer.model) && !last_.noAnswer) {
    if (last_.printed) Control<QLineEdit>(kSdPrinted)->setText(QString::number(*last_.printed));
    if (last_.toPrint) Control<QLineEdit>(kSdToPrint)->setText(QString::number(*last_.toPrint));
  }
  Control<QPushButton>(kSdPrint)->setVisible(last_.value == 4);
  Control<QPushButton>(kSdAbortPrint)->setVisible(last_.value == 4);
}

void PanelStatusDialog::OnCommand(int id, int) {
  PanelChannel& c = session_.channel;
  if (id == kSdPrint) {
    c.Send("C20");
  } else if (id == kSdAbortPrint) {
    c.Send("C00");
    const std::uint32_t start = plat::TickCount();
    while (plat::TickCount() - start < kSdAbortSettleMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    c.Send(session_.printer.angle ? "<PFO>" : "{PFO}");
    c.Drain();
  } else if (id == kSdQuit) {
    timer_->stop();
    accept();
  }
}

}  // namespace svc
