#include "testsupport/driver/ModalBoxAnswers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace testsupport {

ModalBoxAnswers::ModalBoxAnswers(std::vector<std::pair<std::string, bool>> rows) : rows_(std::move(rows)) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  timer_ = std::make_unique<QTimer>();
  QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [this] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || box->property("answered").toBool()) return;
    box->setProperty("answered", true);
    const std::string name = box->objectName().toStdString();
    shown_.push_back({name, box->windowTitle().toStdString(), box->text().toStdString()});
    bool yes = false;
    for (auto it = rows_.begin(); it != rows_.end(); ++it)
      if (it->first == name) {
        yes = it->second;
        rows_.erase(it);
        break;
      }
    const QMessageBox::StandardButton button =
        yes ? (box->button(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok)
            : (box->button(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok);
    if (QAbstractButton* b = box->button(button)) QMetaObject::invokeMethod(b, "click", Qt::QueuedConnection);
  });
  timer_->start(20);
}

ModalBoxAnswers::~ModalBoxAnswers() = default;

}  // namespace testsupport
