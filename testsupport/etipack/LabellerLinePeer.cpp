#include "testsupport/etipack/LabellerLinePeer.h"

#include <chrono>

namespace testsupport {

LabellerLinePeer::LabellerLinePeer(LabellerModel model) : model_(std::move(model)) {
  reader_ = std::thread([this] { Run(); });
}

LabellerLinePeer::~LabellerLinePeer() {
  stop_ = true;
  reader_.join();
}

void LabellerLinePeer::Run() {
  while (!stop_) {
    const std::string piece = pty_.Read(1, 50);
    if (piece.empty()) continue;
    std::string reply;
    {
      std::lock_guard lock(lock_);
      received_ += piece;
      reply = model_.Feed(piece);
    }
    if (!reply.empty()) pty_.Write(reply);
  }
}

std::string LabellerLinePeer::Received() {
  std::lock_guard lock(lock_);
  return received_;
}

LabellerModel LabellerLinePeer::Model() {
  std::lock_guard lock(lock_);
  return model_;
}

void LabellerLinePeer::Change(const std::function<void(LabellerModel&)>& change) {
  std::lock_guard lock(lock_);
  change(model_);
}

bool LabellerLinePeer::WaitForPrinted(std::size_t labels, int timeoutMs) {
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
