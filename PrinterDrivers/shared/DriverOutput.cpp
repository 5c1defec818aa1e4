#include "PrinterDrivers/shared/DriverOutput.h"

#include <cstring>
#include <vector>

#include "PrinterDrivers/framework/SessionPort.h"
#include "PrinterDrivers/shared/Pcx.h"

void BindDriverOutput(DriverOutput* out, PRNIO_SESSION* session, OutputWriteProc write) {
  out->session = session;
  out->write = write;
  ResetDriverOutput(out);
}

void ResetDriverOutput(DriverOutput* out) {
  out->writeError = 0;
  out->cancelled = 0;
}

bool FlushGathered(PRNIO_SESSION* session, std::string& pending, DriverOutput* out, bool failed) {
  if (failed || OutputFailed(out)) {
    pending.clear();
    return false;
  }
  if (pending.empty()) return true;
  const std::string bytes = std::move(pending);
  pending.clear();
  if (!session || !session->port) {
    out->writeError = 1;
    return false;
  }
  return SessionWritePortLatched(bytes.data(), int(bytes.size()), out) == int(bytes.size());
}

bool GatherForPort(PRNIO_SESSION* session, std::string& pending, DriverOutput* out, bool failed,
                   std::string_view bytes, bool hold) {
  if (failed || OutputFailed(out)) return false;
  pending.append(bytes);
  return (hold && pending.size() < kGatherBytes) || FlushGathered(session, pending, out, false);
}

int SessionWritePortLatched(const void* bytes, int count, DriverOutput* out) {
  if (!out || OutputFailed(out) || count < 0) return 0;
  if (count == 0) return 0;
  const OutputWriteProc write = out->write ? out->write : &SessionWritePort;
  const int written = write(bytes, count, out->session);
  if (written < count) out->writeError = 1;
  return written > 0 ? written : 0;
}

int WriteStringToOutput(const char* text, DriverOutput* out) {
  if (!text) return 0;
  return SessionWritePortLatched(text, int(std::strlen(text)), out);
}

int WriteRleRow(const std::uint8_t* row, std::uint8_t* scratch, int rowLength, DriverOutput* out) {
  const int n = PcxRleEncodeRow(row, scratch, rowLength);
  return SessionWritePortLatched(scratch, n, out) == n ? 1 : 0;
}

int SendCommandBytes(char lead, const char* bytes, int count, DriverOutput* out) {
  if (count < 1 || !bytes) count = 0;
  const int length = (lead ? 1 : 0) + count + 2;
  // the line buffer of the printers' command readers: a longer line would be cut there
  if (length > kCommandLineBytes) {
    DriverTrace("command line of %d bytes refused: longer than %d", length, kCommandLineBytes);
    // the job must not report a command it left out as printed
    if (out) out->writeError = 1;
    return 0;
  }
  std::vector<char> line;
  line.reserve(std::size_t(length));
  if (lead) line.push_back(lead);
  line.insert(line.end(), bytes, bytes + count);
  line.push_back('\r');
  line.push_back('\0');
  return SessionWritePortLatched(line.data(), length, out);
}

int SendCommandLine(char lead, const char* text, DriverOutput* out) {
  return SendCommandBytes(lead, text, text ? int(std::strlen(text)) : 0, out);
}

int WriteLineCrLf(DriverOutput* out, const char* text) {
  int total = 0;
  if (text && *text) {
    total = WriteStringToOutput(text, out);
    if (total == 0) return 0;
  }
  const int end = SessionWritePortLatched("\r\n", 2, out);
  return end == 0 ? 0 : total + end;
}
