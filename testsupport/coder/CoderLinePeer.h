// A coder on the far side of a pseudo-terminal (the COM port the driver opens through the
// port table): it reads what arrives into a coder model as it comes and answers each stored
// message and batch header with the acknowledgement "~0000004" ESC "ZOK", or stays silent;
// it answers each query from the coder's state (CoderDevice) in the form the query came, and
// a silent one still notes each query it hears.
#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "testsupport/PtyPair.h"
#include "testsupport/coder/CoderDevice.h"
#include "testsupport/coder/CoderPrinterModel.h"

namespace testsupport {

class CoderLinePeer {
 public:
  explicit CoderLinePeer(CoderPrinterModel model = CoderPrinterModel(), bool answers = true);
  ~CoderLinePeer();
  CoderLinePeer(const CoderLinePeer&) = delete;
  CoderLinePeer& operator=(const CoderLinePeer&) = delete;

  const std::string& TerminalPath() const { return pty_.TerminalPath(); }
  // Every byte so far, and the model (its stream finished) once `formats` were printed or
  // the time ran out.
  std::string Received();
  CoderPrinterModel Model();
  bool WaitForPrinted(std::size_t formats, int timeoutMs = 60000);
  bool WaitForBytes(std::size_t bytes, int timeoutMs = 60000);
  // Until every byte written to the line before the call has been heard and answered: two
  // reads of the line in a row that found nothing, the first begun after the call.
  bool WaitUntilHeard(int timeoutMs = 60000);
  int AcksSent();
  // The line settings of the terminal the driver opened (`stty -a`).
  std::string SttyAll() const { return pty_.SttyAll(); }
  // The coder's values, read and changed between exchanges.
  CoderDeviceState Device();
  void SetDevice(CoderDeviceState state);

 private:
  void Run();

  PtyPair pty_;
  std::mutex lock_;
  CoderPrinterModel model_;
  std::string received_;
  bool answers_;
  int acksSent_ = 0;
  CoderDeviceState device_;
  CoderQueryScanner scanner_;
  std::atomic<bool> stop_{false};
  std::atomic<unsigned> quietReads_{0};
  std::thread reader_;
};

}  // namespace testsupport
