/*
 * Keeps the table of live sessions and the one default session, and moves texts between caller
 * buffers and strings. FindSession resolves the handles for OnSession; the default value resolves
 * only while a DefaultSessionCall lives on the same thread, because its constructor raises a
 * thread-local count that its destructor lowers. InOut and CopyOut stay within the room the caller
 * states.
 */
#include "modules/dsbridge/entry/DbIfCall.h"

#include <algorithm>

#include "platform/memory/GenerationHandles.h"

namespace dsbridge {

namespace {

constexpr std::uint32_t kCheckWord = 0x55AA55AA;

plat::GenerationHandles<CDbIfSession, kCheckWord>& Sessions() {
  static plat::GenerationHandles<CDbIfSession, kCheckWord> sessions;
  return sessions;
}

// Made on the first twin call, destroyed when the module is unloaded.
std::shared_ptr<CDbIfSession>& DefaultSession() {
  static std::shared_ptr<CDbIfSession> session = std::make_shared<CDbIfSession>();
  return session;
}

// How deep this thread is inside twin calls.
thread_local int tDefaultCalls = 0;

}  // namespace

DBIF_SESSION OpenSessionHandle() {
  return static_cast<DBIF_SESSION>(Sessions().Open(std::make_shared<CDbIfSession>()));
}

std::shared_ptr<CDbIfSession> CloseSessionHandle(DBIF_SESSION handle) { return Sessions().Close(handle); }

DBIF_SESSION DefaultSessionHandle() { return reinterpret_cast<DBIF_SESSION>(std::uintptr_t{1}); }

std::shared_ptr<CDbIfSession> FindSession(DBIF_SESSION handle) {
  if (handle == DefaultSessionHandle()) return tDefaultCalls > 0 ? DefaultSession() : nullptr;
  return Sessions().Find(handle);
}

// The mutex must be recursive: OnSession locks it again on this thread inside the twin's call. The
// member order releases the lock before the session reference goes.
DefaultSessionCall::DefaultSessionCall() : session_(DefaultSession()), lock_(session_->Mutex()) { ++tDefaultCalls; }

DefaultSessionCall::~DefaultSessionCall() { --tDefaultCalls; }

std::u16string InOut(const char16_t* buffer, int size) {
  if (!buffer || size <= 0) return {};
  const char16_t* end = std::find(buffer, buffer + size, u'\0');
  return std::u16string(buffer, end);
}

bool CopyOut(std::u16string_view text, char16_t* buffer, int size, int* length) {
  if (length) *length = static_cast<int>(std::min<std::size_t>(text.size(), 0x7fffffff));
  if (!buffer || size <= 0) return false;
  // The terminator needs a place too: 5 characters are refused at size 5 and fit at size 6.
  if (text.size() >= static_cast<std::size_t>(size)) {
    buffer[0] = u'\0';
    return false;
  }
  std::copy(text.begin(), text.end(), buffer);
  buffer[text.size()] = u'\0';
  return true;
}

}  // namespace dsbridge
