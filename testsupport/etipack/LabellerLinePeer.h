// The labeller model on the far side of a pseudo-terminal (the COM port the driver opens
// through the port table): it reads what arrives as it comes and writes the model's answers.
#pragma once
#include <atomic>
#include <string>
#include <thread>

#include "testsupport/PtyPair.h"
#include "testsupport/etipack/SharedLabeller.h"

namespace testsupport {

class LabellerLinePeer : public SharedLabeller {
 public:
  explicit LabellerLinePeer(LabellerModel model = LabellerModel());
  ~LabellerLinePeer();
  LabellerLinePeer(const LabellerLinePeer&) = delete;
  LabellerLinePeer& operator=(const LabellerLinePeer&) = delete;

  PtyPair& Pty() { return pty_; }
  const std::string& TerminalPath() const { return pty_.TerminalPath(); }
  // The labeller goes away from the line: it reads nothing more, and writes to the line fail.
  void HangUp();
  // Each answer written only `ms` after the bytes that asked for it came (a labeller busy
  // writing its memory).
  void AnswerAfter(int ms) { answerDelayMs_ = ms; }

 private:
  void Run();
  PtyPair pty_;
  std::atomic<bool> stop_{false};
  std::atomic<int> answerDelayMs_{0};
  std::thread reader_;
};

}  // namespace testsupport
