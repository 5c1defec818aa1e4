// Waiting with the thread's messages dispatched, and the developer trace line.
#pragma once

namespace ovn {

// Returns when the tick count has advanced by ms, dispatching the thread's messages
// meanwhile (and sleeping between them); 0 returns at once.
void WaitWithMessages(unsigned ms);
// Dispatches the messages waiting for the calling thread.
void PumpMessages();
// One trace line "T(<seconds>.<milliseconds>): " and the formatted text, cut to 1,000 bytes.
void DebugTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace ovn
