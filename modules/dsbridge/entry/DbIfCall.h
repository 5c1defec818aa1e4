// How an entry point reaches its session: the handle is looked up in the table of live
// sessions (nothing behind an unknown value is read), the session is held alive and locked
// for the call, and the body runs inside the module's entry guard. The twins reach the
// default session through the same entry points, by a value that only counts while a twin
// is calling.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "modules/dsbridge/entry/DbIf.h"
#include "modules/dsbridge/entry/DbIfSession.h"
#include "platform/module/EntryGuard.h"

namespace dsbridge {

inline constexpr const char* kModule = "DsBridge";

// A new session's handle; null when it cannot be made.
DBIF_SESSION OpenSessionHandle();
// The session taken out of the table (dead from now on), or null.
std::shared_ptr<CDbIfSession> CloseSessionHandle(DBIF_SESSION handle);
std::shared_ptr<CDbIfSession> FindSession(DBIF_SESSION handle);

// Runs `call` (which calls a DbIf_ entry point with the handle it is given) on the default
// session, one caller at a time.
template <class F>
auto OnDefaultSession(F&& call);

// The body on the handle's session; `failure` for an invalid handle or an exception.
template <class R, class F>
R OnSession(DBIF_SESSION handle, R failure, F&& body, const char* where = __builtin_FUNCTION()) {
  std::shared_ptr<CDbIfSession> s = FindSession(handle);
  if (!s) return failure;
  std::lock_guard lock(s->Mutex());
  return plat::GuardEntry(kModule, where, failure, [&]() -> R { return body(*s); });
}

// Caller texts: null counts as empty.
inline std::u16string_view In(const char16_t* text) { return text ? std::u16string_view(text) : std::u16string_view(); }
// The text of an in/out buffer, read within its room.
std::u16string InOut(const char16_t* buffer, int size);
// Copies the text with its terminator when it fits the room; otherwise empties the buffer.
// The length, when asked for, is the text's length either way. True when it fitted.
bool CopyOut(std::u16string_view text, char16_t* buffer, int size, int* length);

// The default session's handle value: never issued by the table, and refused unless a twin
// is calling on this thread.
DBIF_SESSION DefaultSessionHandle();
class DefaultSessionCall {
 public:
  DefaultSessionCall();
  ~DefaultSessionCall();
  DefaultSessionCall(const DefaultSessionCall&) = delete;
  DefaultSessionCall& operator=(const DefaultSessionCall&) = delete;

 private:
  std::shared_ptr<CDbIfSession> session_;
  std::unique_lock<std::recursive_mutex> lock_;
};

template <class F>
auto OnDefaultSession(F&& call) {
  DefaultSessionCall guard;
  return call(DefaultSessionHandle());
}

}  // namespace dsbridge
