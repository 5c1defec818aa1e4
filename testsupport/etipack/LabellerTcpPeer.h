// The labeller model on a loopback TCP port (an "IP:" link): every byte goes to the model as
// it arrives, and what the labeller answers goes back on the same connection. The model
// keeps its state across connections.
#pragma once
#include <functional>
#include <mutex>
#include <string>

#include "testsupport/PeerListener.h"
#include "testsupport/etipack/LabellerModel.h"

namespace testsupport {

class LabellerTcpPeer {
 public:
  LabellerTcpPeer();
  LabellerTcpPeer(const LabellerTcpPeer&) = delete;
  LabellerTcpPeer& operator=(const LabellerTcpPeer&) = delete;

  int Port() const { return listener_.Port(); }
  std::string Received() { return listener_.Received(); }
  bool WaitForConnectionsEnded(int count, int timeoutMs = 60000) {
    return listener_.WaitForConnectionsEnded(count, timeoutMs);
  }
  int Connections() { return listener_.Connections(); }
  LabellerModel Model();
  void Change(const std::function<void(LabellerModel&)>& change);
  bool WaitForPrinted(std::size_t labels, int timeoutMs = 60000);

 private:
  std::mutex lock_;
  LabellerModel model_;
  PeerListener listener_;  // last: its thread stops before the model goes
};

}  // namespace testsupport
