// The job: its port, the labels printed from the collected table and the job's end.
#include <cctype>
#include <cstring>
#include <string>

#include "PrinterDrivers/drvfgl/FglDriver.h"
#include "PrinterDrivers/framework/PortNames.h"
#include "PrinterDrivers/framework/Ports.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "platform/event/MessagePump.h"

namespace {

constexpr int kDrainBytes = 80;
constexpr unsigned kDrainWaitMs = 100;
constexpr int kDrainRounds = 50;  // a printer that never stops talking does not hold the job

bool OpenPort(FglState& z, const char* name) {
  PRNIO_SESSION* s = z.session;
  auto* kept = FromPrnWord<PORT_RECORD>(s->keptPort);
  if (!kept && !IsKnownPortName(name)) {
    DriverTrace("the port \"%s\" is no device, queue, network address or file path: refused", name);
    return false;
  }
  // without the spooler a queue's name would become a file of that name in the current folder
  if (!kept && z.opt.noSpooler && !IsIpOrDevicePortName(name) && !std::strchr(name, '/')) {
    DriverTrace("the port \"%s\" is a spooler queue, which the option nspl excludes: refused", name);
    return false;
  }
  PORT_RECORD* port = PortOpenDefault(name, z.docName.c_str(), 1, kept, z.opt.noSpooler ? 0 : 1);
  if (!port) return false;
  PortSetErrorHandler(port, &ShowCriticalError, &z.out.cancelled);
  if (s->pServerEx && s->serverObject) PortSetCallbackWithData(port, s->pServerEx, s->serverObject);
  if (s->pServer) PortSetCallback(port, s->pServer);
  if (s->hostRecord) PortSetHostRecord(s->hostRecord, port);
  if (PortInError(port)) {
    PortRelease(port);
    if (port == kept) s->keptPort = 0;
    return false;
  }
  s->port = ToPrnWord(port);
  PortStartPage(port);
  return true;
}

bool ClosePort(FglState& z) {
  const bool written = z.Flush();
  PORT_RECORD* p = SessionPort(z.session);
  if (!p) return written;
  if (!PortInError(p)) PortEndSpoolerPage(p);
  const bool finished = SessionEndPortJob(z.session) != 0;
  return written && finished;
}

// What a serial printer sent back is read and dropped, so that its answers never fill the line.
void DrainInput(FglState& z) {
  if (!z.drainInput) return;
  PORT_RECORD* p = SessionPort(z.session);
  if (!p) return;
  char answer[kDrainBytes];
  for (int round = 0; round < kDrainRounds && PortReadData(p, answer, kDrainBytes) > 0; ++round)
    plat::WaitForMessages(kDrainWaitMs);
}

bool IsComDigits(const std::string& name) {
  if (name.size() < 4 || name.compare(0, 3, "COM") != 0) return false;
  for (std::size_t i = 3; i < name.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

bool NetworkName(const std::string& upper) { return upper.rfind("IP:", 0) == 0 || upper.rfind("R:", 0) == 0; }
// a serial or parallel port with a one-digit number
bool ShortComLpt(const std::string& upper) {
  return upper.size() == 4 && (upper.compare(0, 3, "COM") == 0 || upper.compare(0, 3, "LPT") == 0) &&
         std::isdigit(static_cast<unsigned char>(upper[3]));
}

void ClearCounts(FglState& z) {
  z.itemIndex = z.counterCount = z.variableCount = 0;
}

}  // namespace

PrnWord FglStartPrintLabel(PRNIO_SESSION* s, const PrnWord* a) {
  FglState& z = State(s);
  ResetDriverOutput(&z.out);
  z.pending.clear();
  z.collecting = true;
  z.items.clear();
  z.overflow = false;
  z.cutTicket = int(a[8] & 0xFFFF);
  z.copies = int(a[2] & 0xFFFF);
  z.jobByte = int(a[5] & 0xFF);
  z.intensity = int(a[6] & 0xFF);
  z.contrast = int(a[7] & 0xFF);
  const char* port = a[0] ? FromPrnWord<const char>(a[0]) : "";
  // the job's port, sub-code 31's when the job names none; opened as given, so that a file path keeps its case
  if (*port) z.portName = port;
  z.counterMark = false;
  ClearCounts(z);
  z.bitmapSeq = 0;
  std::string upper = z.portName;
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  z.notComLpt = !NetworkName(upper) && !ShortComLpt(upper);
  z.pacedLine = ShortComLpt(upper);
  z.drainInput = IsComDigits(upper);
  if (!OpenPort(z, z.portName.c_str())) return 0;
  DrainInput(z);
  return 1;
}

PrnWord FglNextLabel(PRNIO_SESSION* s, const PrnWord*) {
  FglState& z = State(s);
  ClearCounts(z);
  if (z.cutTicket > 1) z.cutTicket = 1;
  const bool printed = !z.overflow && FglEmitLabel(z, 1);
  z.collecting = false;
  const bool flushed = z.Flush();
  DrainInput(z);
  z.copies = 1;
  z.collecting = true;
  z.items.clear();
  const bool whole = printed && flushed;
  z.overflow = false;
  ClearCounts(z);
  return whole ? 1 : 0;
}

PrnWord FglEndPrintLabel(PRNIO_SESSION* s, const PrnWord* a) {
  FglState& z = State(s);
  // a label with more fields than the table holds is not printed in part
  const bool overflow = z.overflow;
  bool printed = overflow || FglEmitLabel(z, z.copies);
  z.collecting = false;
  for (FglItem& item : z.items) item.graphic.clear();
  if ((a[0] & 0xFFFF) != 0 && !z.Aborted() && !overflow) printed = z.Command(z.cutTicket ? "p" : "q") && printed;
  const bool stopped = z.Aborted();
  const bool closed = ClosePort(z);
  plat::DispatchPendingMessages();
  z.overflow = false;
  // a job the user stopped ended as asked
  if (stopped) return 1;
  if (overflow) DriverTrace("the label holds more than %d fields: not printed", kFglItemLimit);
  return printed && closed && !overflow ? 1 : 0;
}

void FglStopJob(FglState& z) {
  if (PORT_RECORD* p = SessionPort(z.session)) PortSetAbortFlag(p, 1);
  z.out.cancelled = 1;
  z.pending.clear();
  z.copies = 0;
}
