// The labeller model on a loopback TCP port (an "IP:" link): every byte goes to the model as
// it arrives, and what the labeller answers goes back on the same connection. The model
// keeps its state across connections.
#pragma once
#include "testsupport/PeerListener.h"
#include "testsupport/etipack/SharedLabeller.h"

namespace testsupport {

class LabellerTcpPeer : public SharedLabeller {
 public:
  LabellerTcpPeer();
  LabellerTcpPeer(const LabellerTcpPeer&) = delete;
  LabellerTcpPeer& operator=(const LabellerTcpPeer&) = delete;

  int Port() const { return listener_.Port(); }
  bool WaitForConnectionsEnded(int count, int timeoutMs = 60000) {
    return listener_.WaitForConnectionsEnded(count, timeoutMs);
  }

 private:
  PeerListener listener_;  // last: its thread stops before the model goes
};

}  // namespace testsupport
