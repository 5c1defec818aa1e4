// A ZPL printer for the tests on a loopback TCP port: each connection's stream goes to the
// printer's model (ZplPrinterModel: commands, kept state, refusals, printed formats). On
// cue it stops reading, closes or resets the connection after a number of bytes.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/zpl/ZplPrinterModel.h"

namespace testsupport {

class ZplPrinterPeer {
 public:
  ZplPrinterPeer();
  ~ZplPrinterPeer();
  ZplPrinterPeer(const ZplPrinterPeer&) = delete;
  ZplPrinterPeer& operator=(const ZplPrinterPeer&) = delete;

  int Port() const { return port_; }
  std::string PortName() const { return "IP:127.0.0.1:" + std::to_string(port_); }

  // Cues for the next bytes: stop reading once `bytes` more arrived (Resume reads again),
  // close the connection after them, or reset it (RST) after them.
  void StallAfter(std::size_t bytes);
  void Resume();
  void CloseAfter(std::size_t bytes);
  void ResetAfter(std::size_t bytes);

  // What arrived, once `bytes` arrived or every connection so far has ended (after at
  // least one), or the time ran out.
  std::string WaitFor(std::size_t bytes, int timeoutMs = 10000);
  // Every refusal as one text, a line each (empty when nothing was refused).
  std::string RefusalText();
  // Waits until `count` connections have ended (the client closed, or a cue ended them).
  bool WaitForConnectionsEnded(int count, int timeoutMs = 20000);
  int Connections();
  std::string Received();  // every byte read, in order
  std::vector<ZplPrintedFormat> Printed();
  std::vector<std::string> Refusals();
  bool HoldsGraphic(const std::string& name);

 private:
  void Run();

  int listener_ = -1;
  int port_ = 0;
  int wake_[2] = {-1, -1};
  std::thread thread_;
  std::mutex lock_;
  std::condition_variable changed_;
  bool stop_ = false;
  // cues
  enum class Cue { None, Stall, Close, Reset } cue_ = Cue::None;
  std::size_t cueAt_ = 0;  // counted in bytes of the current connection
  bool stalled_ = false;
  // results
  int connections_ = 0, ended_ = 0;
  std::string received_;
  ZplPrinterModel model_;  // the printer's state, kept across formats and connections
};

}  // namespace testsupport
