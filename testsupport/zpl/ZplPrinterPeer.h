// A ZPL printer for the tests on a loopback TCP port (PeerListener, with its cues): each
// connection's stream goes to the printer's model (ZplPrinterModel: commands, kept state,
// refusals, printed formats) when the connection ends.
#pragma once
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "testsupport/PeerListener.h"
#include "testsupport/zpl/ZplPrinterModel.h"

namespace testsupport {

class ZplPrinterPeer {
 public:
  ZplPrinterPeer();
  ZplPrinterPeer(const ZplPrinterPeer&) = delete;
  ZplPrinterPeer& operator=(const ZplPrinterPeer&) = delete;

  int Port() const { return listener_.Port(); }
  std::string PortName() const { return listener_.PortName(); }

  // Cues for the next bytes: stop reading once `bytes` more arrived (Resume reads again),
  // close the connection after them, or reset it (RST) after them.
  void StallAfter(std::size_t bytes) { listener_.StallAfter(bytes); }
  void Resume() { listener_.Resume(); }
  void CloseAfter(std::size_t bytes) { listener_.CloseAfter(bytes); }
  void ResetAfter(std::size_t bytes) { listener_.ResetAfter(bytes); }
  // Reads no faster than this (a printer that prints as it reads).
  void ReadAtMost(std::size_t bytesPerSecond) { listener_.ReadAtMost(bytesPerSecond); }

  // What arrived, once `bytes` arrived or every connection so far has ended (after at
  // least one), or the time ran out.
  std::string WaitFor(std::size_t bytes, int timeoutMs = 10000) { return listener_.WaitFor(bytes, timeoutMs); }
  // Every refusal as one text, a line each (empty when nothing was refused).
  std::string RefusalText();
  // Waits until `count` connections have ended (the client closed, or a cue ended them).
  bool WaitForConnectionsEnded(int count, int timeoutMs = 60000) {
    return listener_.WaitForConnectionsEnded(count, timeoutMs);
  }
  int Connections() { return listener_.Connections(); }
  std::string Received() { return listener_.Received(); }  // every byte read, in order
  std::size_t UnreadAtCue() { return listener_.UnreadAtCue(); }
  std::vector<ZplPrintedFormat> Printed();
  std::vector<std::string> Refusals();
  bool HoldsGraphic(const std::string& name);

 private:
  std::mutex lock_;
  std::string stream_;     // the current connection's bytes
  ZplPrinterModel model_;  // the printer's state, kept across formats and connections
  PeerListener listener_;  // last: its thread stops before the model goes
};

}  // namespace testsupport
