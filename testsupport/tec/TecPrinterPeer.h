// A TEC printer for the tests on a loopback TCP port (PeerListener, with its cues): each
// connection's stream goes to the printer's model (TecPrinterModel) when the connection ends.
#pragma once
#include <cstddef>
#include <mutex>
#include <string>

#include "testsupport/PeerListener.h"
#include "testsupport/tec/TecPrinterModel.h"

namespace testsupport {

class TecPrinterPeer {
 public:
  explicit TecPrinterPeer(int family = 3, bool brace = false);
  TecPrinterPeer(const TecPrinterPeer&) = delete;
  TecPrinterPeer& operator=(const TecPrinterPeer&) = delete;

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
  TecPrinterModel Model();

 private:
  std::mutex lock_;
  std::string stream_;
  TecPrinterModel model_;  // the printer's state, kept across connections
  PeerListener listener_;  // last: its thread stops before the model goes
};

}  // namespace testsupport
