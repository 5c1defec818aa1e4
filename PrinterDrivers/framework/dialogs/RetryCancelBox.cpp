#include "PrinterDrivers/framework/dialogs/RetryCancelBox.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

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
  auto* retry = new QPushButton(QStringLiteral("Retry"), &box);
  retry->setObjectName("1");
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), &box);
  cancel->setObjectName("2");
  buttons->addWidget(retry);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  QObject::connect(retry, &QPushButton::clicked, &box, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &box, &QDialog::reject);
  cancel->setDefault(true);
  // a box nobody answers closes as Cancel, so that an unattended job does not wait for ever
  QTimer tick;
  int seconds = 0;
  if (closeAfterSeconds > 0) {
    QObject::connect(&tick, &QTimer::timeout, &box, [&] {
      if (++seconds >= closeAfterSeconds) box.reject();
    });
    tick.start(1000);
  }
  return box.exec() == QDialog::Accepted ? 1 : 0;
}
