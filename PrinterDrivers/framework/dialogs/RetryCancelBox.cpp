#include "PrinterDrivers/framework/dialogs/RetryCancelBox.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "PrinterDrivers/framework/dialogs/BoxTexts.h"
#include "platform/trace/Clock.h"
#include "ui/widgets/WindowPlacement.h"

int RetryCancelBox(const char* title, const char* text, const char* message, int closeAfterSeconds) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 0;
  QDialog box(QApplication::activeWindow());
  box.setObjectName("CRITICALERROR");
  box.setWindowTitle(QString::fromLocal8Bit(title ? title : ""));
  auto* layout = new QVBoxLayout(&box);
  layout->addWidget(new QLabel(QString::fromLocal8Bit(text ? text : ""), &box));
  auto* detail = new QLabel(QString::fromLocal8Bit(message ? message : ""), &box);
  detail->setObjectName("10");
  layout->addWidget(detail);
  auto* buttons = new QHBoxLayout;
  auto* retry = new QPushButton(BoxText(boxtext::IDS_BOX_RETRY), &box);
  retry->setObjectName("1");
  auto* cancel = new QPushButton(BoxText(boxtext::IDS_BOX_CANCEL), &box);
  cancel->setObjectName("2");
  buttons->addWidget(retry);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  QObject::connect(retry, &QPushButton::clicked, &box, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &box, &QDialog::reject);
  cancel->setDefault(true);
  // a port that stopped writing is the one thing the user must see: centred and above all
  box.ensurePolished();
  box.adjustSize();
  ui::CenterWindowInWorkArea(&box);
  ui::SetWindowOnTop(&box, true);
  // a box nobody answers closes as Cancel, so that an unattended job does not wait for ever;
  // the time is read from the tick clock each second (tests inject theirs)
  QTimer tick;
  const std::uint32_t shown = plat::TickCount();
  if (closeAfterSeconds > 0) {
    QObject::connect(&tick, &QTimer::timeout, &box, [&] {
      if (plat::TickCount() - shown >= static_cast<std::uint32_t>(closeAfterSeconds) * 1000u) {
        tick.stop();
        box.reject();
      }
    });
    tick.start(1000);
  }
  return box.exec() == QDialog::Accepted ? 1 : 0;
}
