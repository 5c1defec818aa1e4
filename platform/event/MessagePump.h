// The calling thread's message queue. A host with an event loop (the Qt programs) installs
// a pump; without one there are no messages and waiting is plain sleeping.
#pragma once
#include <functional>

namespace plat {

// Dispatches the calling thread's waiting messages, then waits up to waitMs for more,
// dispatching those as well; returns at the latest after waitMs.
using MessagePump = std::function<void(unsigned waitMs)>;

// Set once at start-up by the host (empty function: no pump).
void SetMessagePump(MessagePump pump);

// Dispatches what is waiting and returns at once.
void DispatchPendingMessages();
// Dispatches messages while waiting up to waitMs; sleeps when no pump is installed.
void WaitForMessages(unsigned waitMs);

}  // namespace plat
