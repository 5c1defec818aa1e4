#include "testsupport/coder/CoderLinePeer.h"

#include <chrono>

#include "testsupport/Eventually.h"

namespace testsupport {

namespace {
constexpr int kPollMs = 50, kRestMs = 5;
const std::string kAck = "~0000004\x1BZOK";
}  // namespace

CoderLinePeer::CoderLinePeer(CoderPrinterModel model, bool answers)
    : model_(std::move(model)), answers_(answers), reader_([this] { Run(); }) {}

CoderLinePeer::~CoderLinePeer() {
  stop_ = true;
  reader_.join();
}

void CoderLinePeer::Run() {
  while (!stop_) {
    std::string bytes = pty_.Read(1, kPollMs);
    if (bytes.empty()) {
      ++quietReads_;
      continue;
    }
    bytes += pty_.Read(4096, kRestMs);
    int owed = 0;
    std::string replies;
    {
      std::lock_guard lock(lock_);
      received_ += bytes;
      model_.Feed(bytes);
      owed = answers_ ? model_.acksOwed - acksSent_ : 0;
      for (const CoderQueryScanner::Found& q : scanner_.Scan(bytes))
        if (answers_)
          replies += CoderDeviceAnswer(device_, q.query, q.framed);
        else
          device_.queries.push_back(q.query);  // a silent coder still hears it
    }
    if (!replies.empty()) pty_.Write(replies);
    for (; owed > 0; --owed) {
      pty_.Write(kAck);
      std::lock_guard lock(lock_);
      ++acksSent_;
    }
  }
}

std::string CoderLinePeer::Received() {
  std::lock_guard lock(lock_);
  return received_;
}

CoderPrinterModel CoderLinePeer::Model() {
  std::lock_guard lock(lock_);
  CoderPrinterModel m = model_;
  m.Finish();
  return m;
}

bool CoderLinePeer::WaitForPrinted(std::size_t formats, int timeoutMs) {
  // loose records are read at the stream's end: each look reads a finished copy
  return Eventually([&] { return Model().printed.size() >= formats; }, std::chrono::milliseconds(timeoutMs));
}

bool CoderLinePeer::WaitForBytes(std::size_t bytes, int timeoutMs) {
  return Eventually(
      [&] {
        std::lock_guard lock(lock_);
        return received_.size() >= bytes;
      },
      std::chrono::milliseconds(timeoutMs));
}

bool CoderLinePeer::WaitUntilHeard(int timeoutMs) {
  // a quiet read that ended before the call may be counted after it: the second one began later
  const unsigned from = quietReads_;
  return Eventually([&] { return quietReads_ >= from + 2; }, std::chrono::milliseconds(timeoutMs));
}

CoderDeviceState CoderLinePeer::Device() {
  std::lock_guard lock(lock_);
  return device_;
}

void CoderLinePeer::SetDevice(CoderDeviceState state) {
  std::lock_guard lock(lock_);
  device_ = std::move(state);
}

int CoderLinePeer::AcksSent() {
  std::lock_guard lock(lock_);
  return acksSent_;
}

}  // namespace testsupport
