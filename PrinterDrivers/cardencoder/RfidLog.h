// A small text log that renames itself at a size limit: encoder.log keeps its older lines
// in encoder_OLD.log, which the next rename replaces. One writer at a time per log.
#pragma once
#include <string>

struct RfidLog;

// None for an empty name or one of 256 characters or more.
RfidLog* cRfidLog_Open(const char* fileName, long maxBytes);
void cRfidLog_Close(RfidLog* log);
// One line: "MM-DD hh:mm:ss (mmm) - " and the formatted text. A file that cannot be opened
// loses the line.
void cRfidLog_Write(RfidLog* log, const char* format, ...) __attribute__((format(printf, 2, 3)));

namespace cardenc {
// The old file's name: "_OLD" before the first "." of the file's own name (at its end
// without one).
std::string OldLogName(const std::string& fileName);
}  // namespace cardenc
