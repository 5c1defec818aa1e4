#include "testsupport/etipack/SharedLabeller.h"

#include <chrono>
#include <thread>

namespace testsupport {

std::string SharedLabeller::Feed(std::string_view bytes) {
  std::lock_guard lock(lock_);
  received_ += bytes;
  return model_.Feed(bytes);
}

std::string SharedLabeller::Received() {
  std::lock_guard lock(lock_);
  return received_;
}

LabellerModel SharedLabeller::Model() {
  std::lock_guard lock(lock_);
  return model_;
}

void SharedLabeller::Change(const std::function<void(LabellerModel&)>& change) {
  std::lock_guard lock(lock_);
  change(model_);
}

bool SharedLabeller::WaitForPrinted(std::size_t labels, int timeoutMs) {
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
