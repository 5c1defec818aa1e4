#include "platform/module/EntryGuard.h"

#include <atomic>
#include <new>
#include <string>

#include "platform/trace/Trace.h"

namespace plat {

namespace {
std::atomic<EntryFault> g_fault{nullptr};
}  // namespace

void SetEntryFaultForTest(EntryFault fault) noexcept { g_fault.store(fault); }

void RunEntryFault(std::string_view module, std::string_view entry) {
  if (EntryFault fault = g_fault.load(std::memory_order_relaxed)) fault(module, entry);
}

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
                        const EntryErrorSink& sink) noexcept {
  try {
    Trace(module, std::string(entry) + " failed: " + std::string(reason));
  } catch (...) {
  }
  if (!sink) return;
  try {
    sink(reason);
  } catch (...) {
  }
}

}  // namespace plat
