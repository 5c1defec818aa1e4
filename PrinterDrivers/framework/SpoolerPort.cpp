// Spooler ports: the job's bytes go to a CUPS queue as one raw job, and the queue a port
// name stands for is looked up among the spooler's queues.
#include <cctype>
#include <string>

#include "PrinterDrivers/framework/PortNames.h"
#include "PrinterDrivers/framework/PortRecord.h"
#include "platform/gdi/PrintQueue.h"

namespace {

std::string UpperCopy(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The device file a queue's URI names ("parallel:/dev/lp0", "serial:/dev/ttyS0?baud=9600").
std::string UriDevice(const std::string& uri) {
  const std::size_t colon = uri.find(':');
  if (colon == std::string::npos || uri.compare(colon, 3, "://") == 0) return {};
  std::string path = uri.substr(colon + 1);
  if (const std::size_t q = path.find('?'); q != std::string::npos) path.resize(q);
  return path.starts_with("/dev/") ? path : std::string();
}

}  // namespace

bool FindPrinterByPort(std::string* printerName, const char* portName) {
  if (!portName || !*portName) return false;
  const std::vector<plat::gdi::QueueInfo> queues = plat::gdi::ListQueues();
  if (queues.empty()) return false;
  std::string port = UpperCopy(portName);
  // A queue whose device is the port: its URI as the name, the file it prints to, or the
  // device file the port table maps a COM, LPT or USB name to. A trailing ":" counts only on
  // COM and LPT names.
  if (port.ends_with(':') && (port.starts_with("COM") || port.starts_with("LPT"))) port.pop_back();
  const std::string device = PortDevicePath(port.c_str());
  for (const auto& q : queues) {
    if (UpperCopy(q.deviceUri) == port || q.deviceUri == std::string("file://") + portName ||
        (!device.empty() && UriDevice(q.deviceUri) == device)) {
      if (printerName) *printerName = q.name;
      return true;
    }
  }
  // Then the queue named so (the name of a printer connection).
  for (const auto& q : queues) {
    if (UpperCopy(q.name) == UpperCopy(portName)) {
      if (printerName) *printerName = q.name;
      return true;
    }
  }
  return false;
}

bool SpoolerPortOpen(PORT_RECORD* p, const char* queue) {
  auto job = plat::gdi::RawJob::Start(queue ? queue : "", p->jobName);
  if (!job) return false;
  p->spool = job.release();
  p->type = PORT_Spooler;
  return true;
}

int SpoolerPortWrite(PORT_RECORD* p, const void* data, int length) {
  return p->spool && p->spool->Write(data, static_cast<std::size_t>(length)) ? length : 0;
}

bool SpoolerPortEndDoc(PORT_RECORD* p) {
  if (!p->spool || p->docEnded) return !p->error;
  p->docEnded = 1;
  // a job whose output broke off is withdrawn rather than printed half
  if (p->error) {
    p->spool->Cancel();
    return false;
  }
  return p->spool->Finish();
}

void SpoolerPortClose(PORT_RECORD* p) {
  if (!p->spool) return;
  if (!SpoolerPortEndDoc(p)) p->error = 1;
  delete p->spool;
  p->spool = nullptr;
}
