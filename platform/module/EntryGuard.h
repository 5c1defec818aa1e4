// The guard of an exported entry point: no exception leaves a module. The entry point's
// body runs inside it; an exception that escapes becomes the entry point's failure value,
// and its reason goes to the trace under the module's name and, where the module has a
// last-error call, to the place that call reads.
#pragma once
#include <atomic>
#include <exception>
#include <functional>
#include <string_view>
#include <type_traits>

namespace plat {

// Receives the reason of a caught exception; given by modules with a last-error call.
using EntryErrorSink = std::function<void(std::string_view reason)>;

// Traces the reason and hands it to the sink (none when null); never throws.
void ReportEntryFailure(std::string_view module, std::string_view entry, std::string_view reason,
                        const EntryErrorSink* sink) noexcept;
// The reason of the exception being handled: what() of a standard exception, else a fixed text.
std::string_view CurrentExceptionReason() noexcept;

// For tests: called inside every guarded entry before its body, with the module and entry
// names; a fault that throws stands for a failure inside the body. Null: none.
using EntryFault = void (*)(std::string_view module, std::string_view entry);
void SetEntryFaultForTest(EntryFault fault) noexcept;
// The fault set, read by every guarded entry in its own module: a load and a test, where a
// call into this library cost a driver's every call as much as its answer.
extern __attribute__((visibility("default"))) std::atomic<EntryFault> g_entryFault;
inline void RunEntryFault(std::string_view module, std::string_view entry) {
  if (EntryFault fault = g_entryFault.load(std::memory_order_relaxed)) fault(module, entry);
}

namespace detail {
// The guard: body's result, or failed()'s, which runs inside the handler.
template <class F, class Failed>
decltype(auto) Guard(std::string_view module, std::string_view entry, F& body, Failed&& failed) noexcept {
  try {
    RunEntryFault(module, entry);
    return body();
  } catch (...) {
    return failed();
  }
}
}  // namespace detail

// Runs `body` and returns its result, or `failure` when it throws. `entry` names the entry
// point in the trace. Without a sink none is made: no empty function at every call.
template <class F, class R = std::invoke_result_t<F&>>
R GuardEntry(std::string_view module, std::string_view entry, std::type_identity_t<R> failure, F&& body) noexcept {
  return detail::Guard(module, entry, body, [&]() -> R {
    ReportEntryFailure(module, entry, CurrentExceptionReason(), nullptr);
    return failure;
  });
}
template <class F, class R = std::invoke_result_t<F&>>
R GuardEntry(std::string_view module, std::string_view entry, std::type_identity_t<R> failure, F&& body,
             const EntryErrorSink& sink) noexcept {
  return detail::Guard(module, entry, body, [&]() -> R {
    ReportEntryFailure(module, entry, CurrentExceptionReason(), &sink);
    return failure;
  });
}

// The same for an entry point that answers nothing.
template <class F>
requires std::is_void_v<std::invoke_result_t<F&>>
void GuardEntry(std::string_view module, std::string_view entry, F&& body) noexcept {
  detail::Guard(module, entry, body, [&] { ReportEntryFailure(module, entry, CurrentExceptionReason(), nullptr); });
}
template <class F>
requires std::is_void_v<std::invoke_result_t<F&>>
void GuardEntry(std::string_view module, std::string_view entry, F&& body, const EntryErrorSink& sink) noexcept {
  detail::Guard(module, entry, body, [&] { ReportEntryFailure(module, entry, CurrentExceptionReason(), &sink); });
}

}  // namespace plat
