#include "testsupport/driver/ModalBoxCanceller.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

namespace testsupport {

ModalBoxCanceller::ModalBoxCanceller(std::string objectName) : name_(std::move(objectName)) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  timer_ = std::make_unique<QTimer>();
  QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [this] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!box || box->objectName().toStdString() != name_) return;
    ++cancelled_;
    box->reject();
  });
  timer_->start(20);
}

ModalBoxCanceller::~ModalBoxCanceller() = default;

}  // namespace testsupport
