// Job start, the label ends and the job's end: definition mode, the field table's life and
// the port of the job.
#include <algorithm>
#include <cctype>

#include "PrinterDrivers/drvcmdscript/CabDriver.h"
#include "PrinterDrivers/shared/PortNameTests.h"

namespace {

void ClearCounts(CabState& z) {
  std::fill(std::begin(z.calls), std::end(z.calls), 0);
  z.graphics = 0;
}

void ClearNotices(CabState& z) {
  z.nextCounter = z.nextVariable = false;
  z.counterNotice = {};
  z.fieldName.clear();
  z.variableName.clear();
  z.pattern.clear();
}

std::string WithoutDrive(std::string name) {
  if (name.size() >= 2 && name[1] == ':') name = name.substr(2);
  return name;
}

}  // namespace

void CabEmptyTable(CabState& z) { z.fields.clear(); }

PrnWord CabStartPrintLabel(PRNIO_SESSION* s, const PrnWord* a) {
  CabState& z = State(s);
  z.documentName = WithoutDrive(a[1] ? FromPrnWord<const char>(a[1]) : "");
  z.jobName = z.documentName.substr(0, 8);
  if (!z.settings.optimize) z.definition = true;
  if (z.definition) CabEmptyTable(z);
  z.copies = int(a[2] & 0xFFFF);
  z.cutInterval = int(a[8] & 0xFFFF);
  z.codePage = int(a[5] & 0xFF);
  z.speed = int(a[6] & 0xFF);
  z.darkness = int(a[7] & 0xFF);
  z.secondSide = z.twoSidedLabel = false;
  ClearNotices(z);
  z.abort = false;
  ClearCounts(z);
  ResetDriverOutput(&z.out);
  z.pending.clear();
  const char* port = a[0] ? FromPrnWord<const char>(a[0]) : "";
  if (*port) z.portName = port;
  std::string upper = z.portName;
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  z.nonDevicePort = IsNonDevicePortName(upper.c_str()) != 0;
  if (!CabOpenPort(s)) {
    CabClosePort(s);
    return 0;
  }
  return 1;
}

PrnWord CabNextLabel(PRNIO_SESSION* s, const PrnWord*) {
  CabState& z = State(s);
  ClearCounts(z);
  if (z.cutInterval > 1) z.cutInterval = 1;
  CabWriteLabel(z, 1);
  z.definition = true;
  z.copies = 1;
  CabEmptyTable(z);
  return z.Flush() ? 1 : 0;
}

PrnWord CabEndPrintLabel(PRNIO_SESSION* s, const PrnWord* a) {
  CabState& z = State(s);
  CabWriteLabel(z, z.copies);
  z.definition = false;
  if (const int extra = int(a[0]); extra && !z.abort) CabWriteCutAndAmount(z, extra);
  ClearCounts(z);
  const bool failed = z.Failed();
  const bool closed = CabClosePort(s);
  return closed && !failed ? 1 : 0;
}
