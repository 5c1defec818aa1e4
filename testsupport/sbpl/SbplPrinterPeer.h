// An SBPL printer for the tests on a loopback TCP port (PeerListener, with its cues): each
// connection's stream goes to the printer's model when the connection ends; the model keeps
// the printer's state across connections.
#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "testsupport/PeerListener.h"
#include "testsupport/sbpl/SbplPrinterModel.h"

namespace testsupport {

class SbplPrinterPeer {
 public:
  SbplPrinterPeer();
  SbplPrinterPeer(const SbplPrinterPeer&) = delete;
  SbplPrinterPeer& operator=(const SbplPrinterPeer&) = delete;

  std::string PortName() const { return listener_.PortName(); }
  void StallAfter(std::size_t bytes) { listener_.StallAfter(bytes); }
  void Resume() { listener_.Resume(); }
  void CloseAfter(std::size_t bytes) { listener_.CloseAfter(bytes); }
  void ResetAfter(std::size_t bytes) { listener_.ResetAfter(bytes); }
  bool WaitForConnectionsEnded(int count, int timeoutMs = 60000) {
    return listener_.WaitForConnectionsEnded(count, timeoutMs);
  }
  std::string Received() { return listener_.Received(); }
  // The model, read under the peer's lock.
  template <class Read>
  auto With(Read read) {
    std::lock_guard lock(lock_);
    return read(static_cast<const SbplPrinterModel&>(model_));
  }

 private:
  std::mutex lock_;
  std::string stream_;
  SbplPrinterModel model_;
  PeerListener listener_;  // last: its thread stops before the model goes
};

}  // namespace testsupport
