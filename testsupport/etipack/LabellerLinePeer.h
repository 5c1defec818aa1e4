// The labeller model on the far side of a pseudo-terminal (the COM port the driver opens
// through the port table): it reads what arrives as it comes and writes the model's answers.
#pragma once
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "testsupport/PtyPair.h"
#include "testsupport/etipack/LabellerModel.h"

namespace testsupport {

class LabellerLinePeer {
 public:
  explicit LabellerLinePeer(LabellerModel model = LabellerModel());
  ~LabellerLinePeer();
  LabellerLinePeer(const LabellerLinePeer&) = delete;
  LabellerLinePeer& operator=(const LabellerLinePeer&) = delete;

  PtyPair& Pty() { return pty_; }
  const std::string& TerminalPath() const { return pty_.TerminalPath(); }
  std::string Received();
  LabellerModel Model();
  // Changes the model's state under the peer's lock.
  void Change(const std::function<void(LabellerModel&)>& change);
  bool WaitForPrinted(std::size_t labels, int timeoutMs = 60000);

 private:
  void Run();
  PtyPair pty_;
  std::mutex lock_;
  LabellerModel model_;
  std::string received_;
  std::atomic<bool> stop_{false};
  std::thread reader_;
};

}  // namespace testsupport
