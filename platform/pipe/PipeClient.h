// The client side of a pipe: connects to another program's pipe (a socket of this user in
// the runtime folder) and sends execute messages and data requests. Results follow the
// original client: 0 or a byte count for success, -1 bad handle, -3 unexpected answer,
// -4 text too long, -5 no memory, -6 write failed or nothing came back, -7 read failed.
#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

namespace plat {

class PipeClient {
 public:
  // Longest text a message may carry (its kind byte and zero byte come on top).
  static constexpr std::size_t kMaxText = 498;

  // Null when no server of this user answers within the wait.
  static std::unique_ptr<PipeClient> Connect(std::string_view name, std::chrono::milliseconds wait);
  ~PipeClient();
  PipeClient(const PipeClient&) = delete;
  PipeClient& operator=(const PipeClient&) = delete;

  // Sends '0' and the text; 0 when the answer begins with "1".
  int SendCommand(std::string_view text);
  // Sends '1' and the text; the whole answer in `answer`, its size as the result.
  int Request(std::string_view text, std::string& answer);
  // Closes the connection; the server sees it end.
  void Close();

 private:
  explicit PipeClient(int fd) : fd_(fd) {}
  int Send(char kind, std::string_view text);
  int fd_;
};

}  // namespace plat
