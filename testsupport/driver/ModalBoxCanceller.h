// Cancels the modal boxes of one name that a loaded driver module shows while this object
// lives: a module answers its questions on the screen once any test of the process made a
// QApplication, and a test clock that stands still would leave such a box open for ever.
#pragma once
#include <memory>
#include <string>

class QTimer;

namespace testsupport {

class ModalBoxCanceller {
 public:
  explicit ModalBoxCanceller(std::string objectName);
  ~ModalBoxCanceller();
  ModalBoxCanceller(const ModalBoxCanceller&) = delete;
  ModalBoxCanceller& operator=(const ModalBoxCanceller&) = delete;
  // Whether the process has a screen (a QApplication): without one nothing is shown.
  bool Screen() const { return timer_ != nullptr; }
  int Cancelled() const { return cancelled_; }

 private:
  std::string name_;
  std::unique_ptr<QTimer> timer_;
  int cancelled_ = 0;
};

}  // namespace testsupport
