// Answers the message boxes a loaded driver module shows while this object lives (the host
// route of the boxes module, which shows them once the process has a QApplication): each
// box by its name from a table of {name, yes} rows, used once each in order; a box without
// a row left answers No (or closes). Keeps the name, title and text of every box.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QTimer;

namespace testsupport {

class ModalBoxAnswers {
 public:
  struct Shown {
    std::string name, title, text;
  };
  explicit ModalBoxAnswers(std::vector<std::pair<std::string, bool>> rows);
  ~ModalBoxAnswers();
  ModalBoxAnswers(const ModalBoxAnswers&) = delete;
  ModalBoxAnswers& operator=(const ModalBoxAnswers&) = delete;
  const std::vector<Shown>& ShownSoFar() const { return shown_; }

 private:
  std::vector<std::pair<std::string, bool>> rows_;
  std::vector<Shown> shown_;
  std::unique_ptr<QTimer> timer_;
};

}  // namespace testsupport
