// A driver's latched output: once a write delivered fewer bytes than asked (or the user
// cancelled), nothing more reaches the port until the driver's next job clears the latch,
// and the job reports failure. The command-line and row writers of the drivers go through it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "PrinterDrivers/framework/DriverFrame.h"

// The write under the latch: the bytes the port took.
using OutputWriteProc = int (*)(const void* bytes, int count, PRNIO_SESSION* session);

// Kept in the driver's session record, which is zero-filled: a null `write` is the session's
// port (SessionWritePort).
struct DriverOutput {
  PRNIO_SESSION* session;
  OutputWriteProc write;
  int writeError;          // latched by a short write
  volatile int cancelled;  // set by the write-error question's Cancel or the driver's cancel
};

void BindDriverOutput(DriverOutput* out, PRNIO_SESSION* session, OutputWriteProc write = nullptr);
// A new job: the latch and the cancel cleared.
void ResetDriverOutput(DriverOutput* out);
inline bool OutputFailed(const DriverOutput* out) { return out->writeError || out->cancelled; }

// A job's start waiting at the front of a driver's buffered bytes (their first `startBytes`)
// written as if it had gone at once; `flush` writes all that waits, and the rest waits again
// after it. True when written, or when nothing waited and the output has not failed.
template <class Flush>
bool FlushLeadingBytes(std::string& pending, std::size_t startBytes, const DriverOutput* out, Flush flush) {
  if (startBytes == 0 || startBytes > pending.size() || OutputFailed(out)) return !OutputFailed(out);
  std::string rest = pending.substr(startBytes);
  pending.resize(startBytes);
  const bool written = flush();
  pending = std::move(rest);
  return written;
}

// Bytes a job gathers for its port and writes in one piece. FlushGathered writes them and
// empties `pending`; a failed job (`failed`, or the latch) drops them and gives false, and so
// does a session without a port, which latches. True when all went, or nothing waited.
bool FlushGathered(PRNIO_SESSION* session, std::string& pending, DriverOutput* out, bool failed);
// Adds the bytes, writing what waits once `pending` holds kGatherBytes or `hold` is false.
inline constexpr std::size_t kGatherBytes = 64 * 1024;
bool GatherForPort(PRNIO_SESSION* session, std::string& pending, DriverOutput* out, bool failed,
                   std::string_view bytes, bool hold = true);

// A job's start waits in `pending` to go with its first label (one write for a label
// instead of two): 0 when the output already failed.
template <class State>
int JobStartWaits(State& z) {
  if (z.Failed()) return 0;
  z.startBytes = z.pending.size();
  return 1;
}

// 0 without writing once latched or cancelled; else the count the port took, latching when
// that is less than asked.
int SessionWritePortLatched(const void* bytes, int count, DriverOutput* out);
// The text without its terminator; 0 once latched.
int WriteStringToOutput(const char* text, DriverOutput* out);
// The row encoded (PcxRleEncodeRow) into `scratch` and written: 1 when the write took it all.
int WriteRleRow(const std::uint8_t* row, std::uint8_t* scratch, int rowLength, DriverOutput* out);

// The longest line SendCommandBytes sends: the lead, the bytes, CR and the zero byte.
inline constexpr int kCommandLineBytes = 2000;
// One command line: the lead character (unless 0), the bytes, CR and a zero byte, written
// whole; the count written, or 0. A line longer than kCommandLineBytes is refused: nothing is written, the
// latch is set (the job fails) and the result is 0.
int SendCommandBytes(char lead, const char* bytes, int count, DriverOutput* out);
int SendCommandLine(char lead, const char* text, DriverOutput* out);
// The text (unless empty) and CR LF; the sum of both writes, or 0 when either failed.
int WriteLineCrLf(DriverOutput* out, const char* text);
