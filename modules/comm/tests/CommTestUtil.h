// What the tests of the communication modules share: a recorder of callback events, a
// wait with a time limit and a loopback client connection.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace commtest {

struct Events {
  std::mutex lock;
  std::vector<std::pair<int, std::string>> seen;
  static int Callback(int event, const char* data, int length, std::intptr_t user) {
    auto* e = reinterpret_cast<Events*>(user);
    std::lock_guard g(e->lock);
    e->seen.emplace_back(event, std::string(data, static_cast<std::size_t>(length)));
    return 0;
  }
  std::string Data() {
    std::lock_guard g(lock);
    std::string out;
    for (auto& [event, data] : seen)
      if (event == 2) out += data;
    return out;
  }
  bool Has(int event) {
    std::lock_guard g(lock);
    for (auto& s : seen)
      if (s.first == event) return true;
    return false;
  }
};

template <class F>
bool WaitUntil(F done, int ms = 5000) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

inline int ConnectTo(int port) {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(s);
    return -1;
  }
  return s;
}

}  // namespace commtest
