#include "testsupport/host/RecordingHost.h"

namespace testsupport {

void RecordingHost::Answer(int code, HostWord answer) {
  std::lock_guard<std::mutex> g(lock_);
  answers_[code] = answer;
}

void RecordingHost::OnCall(std::function<bool(int, tagHOSTBLOCK*, HostWord*)> handler) {
  std::lock_guard<std::mutex> g(lock_);
  handler_ = std::move(handler);
}

std::vector<HostCall> RecordingHost::Calls() const {
  std::lock_guard<std::mutex> g(lock_);
  return calls_;
}

std::vector<int> RecordingHost::Codes() const {
  std::lock_guard<std::mutex> g(lock_);
  std::vector<int> codes;
  for (const auto& c : calls_) codes.push_back(c.code);
  return codes;
}

void RecordingHost::Clear() {
  std::lock_guard<std::mutex> g(lock_);
  calls_.clear();
}

HostWord RecordingHost::Trampoline(int code, tagHOSTBLOCK* block, HostWord user) {
  return reinterpret_cast<RecordingHost*>(user)->Handle(code, block, user);
}

HostWord RecordingHost::Handle(int code, tagHOSTBLOCK* block, HostWord user) {
  std::function<bool(int, tagHOSTBLOCK*, HostWord*)> handler;
  HostWord answer;
  {
    std::lock_guard<std::mutex> g(lock_);
    HostCall call;
    call.code = code;
    call.hasBlock = block != nullptr;
    if (block) std::copy(std::begin(block->w), std::end(block->w), call.words.begin());
    call.user = user;
    calls_.push_back(call);
    auto it = answers_.find(code);
    answer = it != answers_.end() ? it->second : defaultAnswer_;
    handler = handler_;
  }
  // Outside the lock: a handler may call back into the engine, which may call the host.
  if (handler) handler(code, block, &answer);
  return answer;
}

}  // namespace testsupport
