// A RING printer for the tests on a loopback TCP port (PeerListener, with its cues): the
// bytes of every connection go to one printer model as they arrive, so the formats it
// holds stay from job to job as a printer's do.
#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "testsupport/PeerListener.h"
#include "testsupport/ring/RingPrinterModel.h"

namespace testsupport {

class RingPrinterPeer {
 public:
  explicit RingPrinterPeer(int maxWidthDots = 0);
  RingPrinterPeer(const RingPrinterPeer&) = delete;
  RingPrinterPeer& operator=(const RingPrinterPeer&) = delete;

  std::string PortName() const { return listener_.PortName(); }
  void CloseAfter(std::size_t bytes) { listener_.CloseAfter(bytes); }
  bool WaitForConnectionsEnded(int count, int timeoutMs = 60000) {
    return listener_.WaitForConnectionsEnded(count, timeoutMs);
  }
  std::vector<RingPrintedLabel> Printed();
  std::string RefusalText();  // a line each, empty when nothing was refused

 private:
  std::mutex lock_;
  RingPrinterModel model_;
  PeerListener listener_;  // last: its thread stops before the model goes
};

}  // namespace testsupport
