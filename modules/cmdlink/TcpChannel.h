// The label engine's TCP server as a designer channel: one loopback connection carrying
// execute commands (channel '0') and data requests (channel '1'), each a message of
// "#!TH", eight hexadecimal digits giving the whole message's length, then
// "__%%ip:", the channel, the text and a zero byte; the answer comes back the same way.
// Results follow the pipe client's: 0 or a byte count for success, negative for failure.
#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace cmdlink {

class TcpChannel {
 public:
  // Null when nothing at host:port takes the connection within the wait.
  static std::unique_ptr<TcpChannel> Connect(const std::string& host, int port, std::chrono::milliseconds wait);
  ~TcpChannel();
  TcpChannel(const TcpChannel&) = delete;
  TcpChannel& operator=(const TcpChannel&) = delete;

  // 0 when the command was answered "1", -3 for another answer, -6 when none came.
  int SendCommand(std::string_view text);
  // The answer's text up to its zero byte; its size, or -6 when none came.
  int Request(std::string_view text, std::string& answer);
  // A request answered with a memory block (a picture): every byte of the answer, zero bytes
  // included; its size, or -6 when none came.
  int RequestBlock(std::string_view text, std::string& bytes);
  void Close();

  // The session's application channel: a second connection on which the engine asks this
  // program for a label's data ('3', answered with a status byte and the value) and tells
  // it ('2', answered "1"). `answer` gives each reply, on a thread of its own.
  using Answerer = std::function<std::string(char channel, const std::string& text)>;
  bool OpenAppChannel(Answerer answer);

  // How long an answer may take: a print request answers once its labels went out.
  std::chrono::milliseconds answerWait{std::chrono::minutes(5)};

 private:
  explicit TcpChannel(int fd) : fd_(fd) {}
  bool Exchange(char channel, std::string_view text, std::string& answer, bool whole = false);
  int fd_;
  std::string host_;
  int port_ = 0;
  int app_ = -1;
  std::thread appThread_;
};

}  // namespace cmdlink
