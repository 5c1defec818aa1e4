#include "engine/remote/IpTrace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>

#include "platform/file/FileIO.h"
#include "platform/runtime/RuntimeDir.h"

namespace iptrace {
namespace {

struct State {
  std::mutex mutex;
  std::filesystem::path file;
  std::function<void(std::string_view)> notify;
  // a file or a receiver is set: without either every connection's lines pass by this
  // lock-free check rather than one lock for all of them
  std::atomic<bool> active{false};
  std::atomic<bool> writing{false};  // a file is set (the engine always sets a receiver)
};

State& S() {
  static State state;
  return state;
}

std::string Stamp() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count();
  char buf[48];
  std::snprintf(buf, sizeof buf, "%lld.%lld: ", static_cast<long long>(ms / 1000), static_cast<long long>(ms % 1000));
  return buf;
}

void Write(const std::filesystem::path& file, std::string_view text) {
  std::error_code ec;
  if (std::filesystem::file_size(file, ec) >= kRollSize && !ec) {
    const auto old = file.parent_path() / ("Old_" + file.filename().string());
    std::filesystem::remove(old, ec);
    std::filesystem::rename(file, old, ec);
  }
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return;
  std::string line = Stamp();
  line.append(text);
  line += "\r\n";
  plat::WriteAll(fd, line);
  ::close(fd);
}

}  // namespace

void SetFile(const std::filesystem::path& file) {
  std::lock_guard lock(S().mutex);
  S().file = file;
  S().writing = !S().file.empty();
  S().active = !S().file.empty() || S().notify;
}

std::filesystem::path File() {
  std::lock_guard lock(S().mutex);
  return S().file;
}

std::filesystem::path DefaultFile() {
  const auto dir = plat::StateDir();
  return dir ? *dir / "OvnIpServer.log" : std::filesystem::path();
}

void SetNotify(std::function<void(std::string_view text)> notify) {
  std::lock_guard lock(S().mutex);
  S().notify = std::move(notify);
  S().active = !S().file.empty() || S().notify;
}

bool Active() { return S().active.load(std::memory_order_acquire); }

bool Writing() { return S().writing.load(std::memory_order_acquire); }

void Line(std::string_view text) {
  if (!Writing()) return;
  std::lock_guard lock(S().mutex);
  if (!S().file.empty()) Write(S().file, text);
}

void Notify(std::string_view text) {
  if (!Active()) return;
  std::function<void(std::string_view)> notify;
  {
    std::lock_guard lock(S().mutex);
    if (!S().file.empty()) Write(S().file, text);
    notify = S().notify;
  }
  if (notify) notify(text);
}

}  // namespace iptrace
