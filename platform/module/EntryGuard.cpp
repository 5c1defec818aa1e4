#include "platform/module/EntryGuard.h"

#include <atomic>
#include <new>
#include <string>

#include "platform/trace/Trace.h"

namespace plat {

std::atomic<EntryFault> g_entryFault{nullptr};

void SetEntryFaultForTest(EntryFault fault) noexcept { g_entryFault.store(fault); }

std::string_view CurrentExceptionReason() noexcept {
  try {
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an exception that is not a standard exception";
  }
}

void ReportEntryFailure(std::string_view module, std::string_view entry, std::string_view reason,
                        const EntryErrorSink* sink) noexcept {
  try {
    Trace(module, std::string(entry) + " failed: " + std::string(reason));
  } catch (...) {
  }
  if (!sink || !*sink) return;
  try {
    (*sink)(reason);
  } catch (...) {
  }
}

}  // namespace plat
