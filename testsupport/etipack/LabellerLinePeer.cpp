#include "testsupport/etipack/LabellerLinePeer.h"

#include <chrono>

namespace testsupport {

LabellerLinePeer::LabellerLinePeer(LabellerModel model) : SharedLabeller(std::move(model)) {
  reader_ = std::thread([this] { Run(); });
}

LabellerLinePeer::~LabellerLinePeer() {
  stop_ = true;
  if (reader_.joinable()) reader_.join();
}

void LabellerLinePeer::HangUp() {
  stop_ = true;
  if (reader_.joinable()) reader_.join();
  pty_.HangUp();
}

void LabellerLinePeer::Run() {
  while (!stop_) {
    const std::string piece = pty_.Read(1, 50);
    if (piece.empty()) continue;
    const std::string reply = Feed(piece);
    if (reply.empty()) continue;
    if (const int ms = answerDelayMs_) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    pty_.Write(reply);
  }
}

}  // namespace testsupport
