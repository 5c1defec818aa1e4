// A ZE4000 printer for the tests on a loopback TCP port (PeerListener, with its cues, as the
// ZPL peer has them): every byte goes to the printer's model as it arrives, which keeps its
// formats, graphics and settings across connections and sends back what it answers.
#pragma once
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>

#include "testsupport/PeerListener.h"
#include "testsupport/ze4000/Ze4000PrinterModel.h"

namespace testsupport {

class Ze4000PrinterPeer {
 public:
  Ze4000PrinterPeer();
  Ze4000PrinterPeer(const Ze4000PrinterPeer&) = delete;
  Ze4000PrinterPeer& operator=(const Ze4000PrinterPeer&) = delete;

  int Port() const { return listener_.Port(); }
  void StallAfter(std::size_t bytes) { listener_.StallAfter(bytes); }
  void Resume() { listener_.Resume(); }
  void CloseAfter(std::size_t bytes) { listener_.CloseAfter(bytes); }
  void ResetAfter(std::size_t bytes) { listener_.ResetAfter(bytes); }
  bool WaitForConnectionsEnded(int count, int timeoutMs = 60000) {
    return listener_.WaitForConnectionsEnded(count, timeoutMs);
  }
  std::string Received() { return listener_.Received(); }
  // The model, under the peer's lock.
  void WithModel(const std::function<void(Ze4000PrinterModel&)>& use);

 private:
  std::mutex lock_;
  Ze4000PrinterModel model_;
  PeerListener listener_;  // last: its thread stops before the model goes
};

}  // namespace testsupport
