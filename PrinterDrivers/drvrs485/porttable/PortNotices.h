// The notices between a print job and the program that holds a labeller port: give the
// port up, the port is free again, stop. Each holder listens on a socket of its own in the
// runtime folder; a notice is one framed message of the pipe class carrying its number.
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace plat {
class PipeServer;
}

namespace rs485 {

inline constexpr int kNoticeGiveUp = 1125;
inline constexpr int kNoticeFreeAgain = 1126;
inline constexpr int kNoticeStop = 1127;

// Sends the notice; false when no holder answers on that socket.
bool SendPortNotice(const std::string& socketName, int notice);

class PortNoticeListener {
 public:
  // The handler runs on the listener's thread. Null when the socket cannot be made.
  static std::unique_ptr<PortNoticeListener> Open(std::function<void(int notice)> handler);
  ~PortNoticeListener();
  PortNoticeListener(const PortNoticeListener&) = delete;
  PortNoticeListener& operator=(const PortNoticeListener&) = delete;
  const std::string& Name() const { return name_; }

 private:
  PortNoticeListener() = default;
  std::string name_;
  std::unique_ptr<plat::PipeServer> server_;
};

}  // namespace rs485
