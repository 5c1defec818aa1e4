#include "testsupport/etipack/LabellerTcpPeer.h"

#include <chrono>
#include <thread>

namespace testsupport {

LabellerTcpPeer::LabellerTcpPeer()
    : listener_(
          [this](std::string_view bytes) {
            std::string answer;
            {
              std::lock_guard lock(lock_);
              answer = model_.Feed(bytes);
            }
            if (!answer.empty()) listener_.Send(answer);
          },
          [] {}) {}

LabellerModel LabellerTcpPeer::Model() {
  std::lock_guard lock(lock_);
  return model_;
}

void LabellerTcpPeer::Change(const std::function<void(LabellerModel&)>& change) {
  std::lock_guard lock(lock_);
  change(model_);
}

bool LabellerTcpPeer::WaitForPrinted(std::size_t labels, int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < end) {
    {
      std::lock_guard lock(lock_);
      if (model_.printed.size() >= labels) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

}  // namespace testsupport
