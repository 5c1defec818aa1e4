// One label printed through a driver host's loaded driver to a loopback printer: the job
// starts on the capture's port, the fields print themselves in every pass the driver asks
// for, the job ends, and the stream is what the printer received once it holds a print
// quantity (waited for at most 5 s).
#pragma once
#include <functional>
#include <string>

class CPrinter;

namespace testsupport {

struct LoopbackPrint {
  bool ok = false;
  std::string stream;
  int passes = 0;     // the passes over the fields the driver asked for
  std::string error;  // why it failed
};

// `pass` prints the fields of one pass; false stops the job.
LoopbackPrint PrintLabelToLoopback(CPrinter& printer, const std::function<bool()>& pass);

}  // namespace testsupport
