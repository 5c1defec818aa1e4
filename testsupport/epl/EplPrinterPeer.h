// An EPL2 printer for the tests on a loopback TCP port (PeerListener, with its cues): each
// connection's stream goes to the printer's model (EplPrinterModel) when the connection ends.
#pragma once
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "testsupport/PeerListener.h"
#include "testsupport/epl/EplPrinterModel.h"

namespace testsupport {

class EplPrinterPeer {
 public:
  EplPrinterPeer();
  EplPrinterPeer(const EplPrinterPeer&) = delete;
  EplPrinterPeer& operator=(const EplPrinterPeer&) = delete;

  std::string PortName() const { return listener_.PortName(); }
  void StallAfter(std::size_t bytes) { listener_.StallAfter(bytes); }
  void Resume() { listener_.Resume(); }
  void CloseAfter(std::size_t bytes) { listener_.CloseAfter(bytes); }
  void ResetAfter(std::size_t bytes) { listener_.ResetAfter(bytes); }
  bool WaitForConnectionsEnded(int count, int timeoutMs = 60000) {
    return listener_.WaitForConnectionsEnded(count, timeoutMs);
  }
  std::string Received() { return listener_.Received(); }
  // Every refusal as one text, a line each (empty when nothing was refused).
  std::string RefusalText();
  // The model, read under the peer's lock once the connections the caller waited for ended.
  EplPrinterModel Model();

 private:
  std::mutex lock_;
  std::string stream_;
  EplPrinterModel model_;  // the printer's state, kept across connections
  PeerListener listener_;  // last: its thread stops before the model goes
};

}  // namespace testsupport
