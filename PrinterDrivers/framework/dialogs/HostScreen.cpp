#include "PrinterDrivers/framework/dialogs/HostScreen.h"

#include <QApplication>
#include <QMessageBox>
#include <string>

#include "PrinterDrivers/framework/dialogs/RetryCancelBox.h"

int ShowHostQuestion(const HostQuestion& q) {
  const std::string title(q.title), text(q.text), detail(q.detail);
  if (q.buttons == HostButtons::RetryCancel)
    return RetryCancelBox(title.c_str(), text.c_str(), detail.c_str(), q.closeAfterSeconds);
  const QMessageBox::StandardButtons buttons = q.buttons == HostButtons::YesNo      ? QMessageBox::Yes | QMessageBox::No
                                               : q.buttons == HostButtons::OkCancel ? QMessageBox::Ok | QMessageBox::Cancel
                                                                                    : QMessageBox::Ok;
  QMessageBox box(q.buttons == HostButtons::YesNo ? QMessageBox::Question : QMessageBox::Information,
                  QString::fromLocal8Bit(title.c_str()),
                  QString::fromLocal8Bit(detail.empty() ? text.c_str() : (text + "\n" + detail).c_str()), buttons,
                  QApplication::activeWindow());
  box.setObjectName(QString::fromUtf8(q.id.data(), static_cast<int>(q.id.size())));
  const int answer = box.exec();
  return answer == QMessageBox::Yes || answer == QMessageBox::Ok ? 1 : 0;
}
