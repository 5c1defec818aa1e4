#include "testsupport/PtyPair.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include "testsupport/TempFolder.h"

namespace testsupport {

PtyPair::PtyPair() {
  controller_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (controller_ < 0 || grantpt(controller_) != 0 || unlockpt(controller_) != 0)
    throw std::runtime_error("no pseudo-terminal");
  char name[128];
  if (ptsname_r(controller_, name, sizeof name) != 0) throw std::runtime_error("no pseudo-terminal name");
  terminal_ = name;
  keepOpen_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
}

PtyPair::~PtyPair() {
  if (keepOpen_ >= 0) ::close(keepOpen_);
  if (controller_ >= 0) ::close(controller_);
}

std::string PtyPair::Read(std::size_t count, int timeoutMs) {
  std::string out;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (out.size() < count) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{controller_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buf[4096];
    const ssize_t n = ::read(controller_, buf, std::min(sizeof buf, count - out.size()));
    if (n <= 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  return out;
}

bool PtyPair::Write(std::string_view bytes) {
  return ::write(controller_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

void PtyPair::HangUp() {
  if (controller_ >= 0) ::close(controller_);
  controller_ = -1;
}

std::string PtyPair::SttyAll() const { return RunCommand("stty -a -F " + terminal_); }

std::set<std::string> PtyPair::SttyWords() const {
  std::set<std::string> words;
  std::string word;
  for (char c : SttyAll() + " ") {
    if (c == ' ' || c == '\n' || c == ';') {
      if (!word.empty()) words.insert(word);
      word.clear();
    } else {
      word += c;
    }
  }
  return words;
}

}  // namespace testsupport
