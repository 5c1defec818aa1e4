// A ticket printer for the tests of its service tool, on the far side of a pseudo-terminal
// or behind a loopback listener. It keeps the state the tool reads: the line rate it
// answers at (on a terminal it answers ENQ only while the line is set to that rate, as a
// printer at a fixed rate hears nothing else), its firmware text and its status bytes.
// Commands are lines ended by CR LF; ENQ stands alone. It answers ENQ with ACK, "!U" with
// the firmware text, "!S G" with the two status bytes, "!S P" with its parameter lines, and
// records every command. "!H G" erases ("... Erased"); after "!H F" or "!H E" the record lines
// of a file (":...") are taken, and its end record is answered with the boot banner (the
// first firmware after an erase), "Program stored" (the second, and fonts).
#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/PeerListener.h"
#include "testsupport/PtyPair.h"

namespace testsupport {

class TicketPrinterPeer {
 public:
  enum class Line { Pty, Tcp };
  explicit TicketPrinterPeer(Line line, int answersAtBaud = 9600);
  ~TicketPrinterPeer();
  TicketPrinterPeer(const TicketPrinterPeer&) = delete;
  TicketPrinterPeer& operator=(const TicketPrinterPeer&) = delete;

  const std::string& TerminalPath() const { return pty_->TerminalPath(); }
  // The terminal side's line settings, as `stty -a` there shows them.
  std::set<std::string> SttyWords() const { return pty_->SttyWords(); }
  int Port() const { return listener_->Port(); }
  void SetFirmware(std::string text);
  void SetStatus(unsigned char first, unsigned char second);
  // What "!S P first count" answers: those lines of the list, each ended by CR LF.
  void SetParameterLines(std::vector<std::string> lines);
  // Bytes sent to the tool as they are, unasked.
  void Say(const std::string& bytes);
  // The connection ends when the next bytes from the tool arrive.
  void Hangup();

  // Every byte that arrived, in order, and the commands read from them ("<ENQ>" for ENQ).
  std::string Received();
  std::vector<std::string> Commands();
  // The rates the line was set to when an ENQ arrived.
  std::vector<int> EnqRates();

 private:
  void Take(std::string_view bytes);
  void Answer(const std::string& bytes);
  int LineRate() const;
  Line line_;
  int answersAt_;
  std::unique_ptr<PtyPair> pty_;
  std::unique_ptr<PeerListener> listener_;
  std::mutex lock_;
  std::string received_, pending_, firmware_ = "MZR Ver 2.30 \r\n";
  unsigned char status_[2] = {0x12, 0x80};
  std::vector<std::string> commands_, parameters_;
  std::vector<int> enqRates_;
  enum class Loading { None, Firmware, Font } loading_ = Loading::None;
  int firmwareLoads_ = 0;
  std::atomic<bool> stop_{false};
  std::thread reader_;
};

}  // namespace testsupport
