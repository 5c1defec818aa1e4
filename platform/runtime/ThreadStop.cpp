#include "platform/runtime/ThreadStop.h"

namespace plat {
namespace {

// One per thread for the whole process: the platform is one shared library.
thread_local const StopSignal* t_signal = nullptr;

}  // namespace

ThreadStopScope::ThreadStopScope(const StopSignal& signal) : previous_(t_signal) { t_signal = &signal; }

ThreadStopScope::~ThreadStopScope() { t_signal = previous_; }

bool ThreadStopRaised() { return t_signal && t_signal->Raised(); }

}  // namespace plat
