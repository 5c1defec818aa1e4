// The link to one ticket printer, over a serial line or a TCP connection: commands out,
// answers into the receive ring and from there into the last answer, the exchange history,
// the search for a printer over the ports the user listed, and the link's status texts.
// Every wait has a deadline; waits go through `pause`, so a program keeps its windows alive.
#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tools/mzr/core/AnswerRing.h"
#include "tools/mzr/core/ExchangeText.h"

namespace plat::serial {
class RawLine;
}

namespace mzr {

// A serial port the user may reach: its name ("COM3", "ttyUSB0") and its device.
struct SerialPortName {
  std::string name, device;
};

// The rates tried in a search, lowest first; those the terminal layer cannot set are passed over.
const std::vector<int>& SearchRates();

class TicketLink {
 public:
  using Pause = std::function<void(int ms)>;
  explicit TicketLink(Pause pause = {});
  ~TicketLink();
  TicketLink(const TicketLink&) = delete;
  TicketLink& operator=(const TicketLink&) = delete;

  // The port opened at a rate chosen by hand; false when it cannot be.
  bool OpenSerial(const SerialPortName& port, int baud);
  // Tries each port at each rate: "!C" and ENQ, and one byte back is a printer. Then asks
  // its firmware ("!U") and switches CTS flow control on. Only these ports are written.
  bool DetectPrinter(const std::vector<SerialPortName>& candidates);
  // Connects within `wait` and asks the firmware, not echoed.
  bool ConnectTcp(const std::string& host, int port, std::chrono::milliseconds wait);
  void Close();

  bool IsOpen() const { return IsSerial() || IsTcp(); }
  bool IsSerial() const { return serial_ != nullptr; }
  bool IsTcp() const { return tcp_ >= 0; }
  int TcpSocket() const { return tcp_; }

  // The bytes go out (echoed into the history when echo is on); false when nothing was
  // sent before the deadline.
  bool Send(std::string_view bytes);
  // What arrived so far becomes the last answer (and the history's next entry); the
  // answer's display text, empty when nothing came.
  std::string PollAnswer();
  // The socket's waiting bytes into the ring (the program calls it when the socket is
  // readable); a peer that closed ends the link with the history's message.
  void TakeTcpInput();
  void Wait(int ms) { pause_(ms); }

  const std::string& LastAnswer() const { return lastAnswer_; }
  // Before a command whose answer must be its own: an earlier answer is not taken for it.
  void ForgetAnswer() {
    ring_.Clear();
    lastAnswer_.clear();
  }
  std::string LastAnswerText() const { return lastAnswer_.substr(0, lastAnswer_.find('\0')); }
  const std::string& LastSent() const { return lastSent_; }
  const std::string& Status() const { return status_; }
  const std::string& Firmware() const { return firmware_; }
  // The lamp: the CTS line on a serial link, the last send on a TCP link.
  bool LampOn() const;
  AnswerRing& Ring() { return ring_; }

  struct Entry {
    bool sent;
    std::string text;
  };
  std::function<void(const Entry&)> onHistory;
  std::function<void(const std::string&)> onDebug;
  DisplayMode mode = DisplayMode::Ascii;
  bool echo = true;
  bool debug = false;
  std::chrono::milliseconds sendDeadline{std::chrono::seconds(10)};

 private:
  void Debug(const std::string& line);
  void History(bool sent, std::string text);
  void ReadSerialInput();
  bool TrySearchRate(int baud);
  Pause pause_;
  std::unique_ptr<plat::serial::RawLine> serial_;
  std::string serialName_;
  int tcp_ = -1;
  bool lastSendOk_ = false;
  AnswerRing ring_;
  std::string lastSent_, lastAnswer_, status_ = "Port Closed !", firmware_;
};

}  // namespace mzr
