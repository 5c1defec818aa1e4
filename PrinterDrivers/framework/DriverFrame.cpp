#include "PrinterDrivers/framework/DriverFrame.h"

#include <dlfcn.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "PrinterDrivers/framework/DevLinkEntries.h"
#include "PrinterDrivers/framework/SockHubEntries.h"
#include "platform/WinMath.h"
#include "platform/event/MessagePump.h"
#include "platform/ini/Profile.h"
#include "platform/trace/Clock.h"
#include "platform/trace/Trace.h"

namespace {

const DriverOps* gRegistered = nullptr;
std::mutex gStartLock;
// Set and cleared under gStartLock; read without it by every call into the driver.
std::atomic<bool> gStarted = false;
// The table in use, set by a registration or found at the first call: every call into the
// driver reads it.
std::atomic<const DriverOps*> gOps = nullptr;

// Guards gRegistered and the setting of gOps (taken after gStartLock where both are).
std::mutex gOpsLock;

[[gnu::noinline]] const DriverOps* FindOps() {
  // the module's own table never moves: asked once, not at every call into the driver
  static const DriverOps* const own = DriverModuleOps ? DriverModuleOps() : nullptr;
  std::lock_guard lock(gOpsLock);
  // a registration meanwhile wins, and one cleared meanwhile is not put back
  if (const DriverOps* ops = gOps.load(std::memory_order_acquire)) return ops;
  const DriverOps* found = gRegistered ? gRegistered : own;
  gOps.store(found, std::memory_order_release);
  return found;
}

const DriverOps* Ops() {
  if (const DriverOps* ops = gOps.load(std::memory_order_acquire)) return ops;
  return FindOps();
}

// Lazily, for hosts that load the module without calling its start.
void EnsureStarted() {
  if (!gStarted.load(std::memory_order_acquire)) DriverFrameStart();
}

}  // namespace

PRNIO_SESSION* AllocSessionRecord(std::size_t size) {
  if (size < sizeof(PRNIO_SESSION)) return nullptr;
  plat::HGLOBAL h = plat::GlobalAlloc(plat::GHND, size);
  if (!h) return nullptr;
  auto* s = static_cast<PRNIO_SESSION*>(plat::GlobalLock(h));
  if (!s) {
    plat::GlobalFree(h);
    return nullptr;
  }
  s->self = h;
  s->factor = 100;
  return s;
}

void FreeSessionRecord(PRNIO_SESSION* session) {
  if (!session || !session->self) return;
  plat::HGLOBAL h = session->self;
  plat::GlobalUnlock(h);
  plat::GlobalFree(h);
}

void RegisterDriverOps(const DriverOps* ops) {
  std::lock_guard lock(gStartLock);
  {
    std::lock_guard opsLock(gOpsLock);
    gRegistered = ops;
    gOps = ops;  // null: the module's own, found again at the next call
  }
  gStarted = false;
}

const DriverOps* CurrentDriverOps() { return Ops(); }

std::filesystem::path DriverModuleFile() {
  // found once: the module stays where it was loaded from, and the printer's name is asked
  // for every label
  static const std::filesystem::path file = [] {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&DriverModuleFile), &info) && info.dli_fname)
      return std::filesystem::absolute(info.dli_fname);
    return std::filesystem::path();
  }();
  return file;
}

const std::string& DriverModuleName() {
  static const std::string name = [] {
    const std::string file = DriverModuleFile().filename().string();
    return file.substr(0, file.find('.'));
  }();
  return name;
}

std::filesystem::path DriverSetupFolder() {
  const std::filesystem::path root = DriverModuleFile().parent_path() / "OvnRoot.ini";
  const std::string folder = plat::ini::Get(root.string(), "Orvane", "SetupFiles");
  return folder.empty() ? std::filesystem::path() : std::filesystem::path(folder);
}

int DriverFrameStart() {
  std::lock_guard lock(gStartLock);
  if (gStarted) return 1;
  const DriverOps* ops = Ops();
  const std::filesystem::path file = DriverModuleFile();
  if (ops && ops->processAttach && ops->processAttach(file) == 0) return 0;
  // the transport only from the module's own folder, never from the current one
  LoadSockHub(file.parent_path());
  LoadDevLink(file.parent_path());
  gStarted = true;
  return 1;
}

void DriverFrameStop() {
  std::lock_guard lock(gStartLock);
  if (!gStarted) return;
  ResetSockHubEntries();
  ResetDevLinkEntries();
  const DriverOps* ops = Ops();
  if (ops && ops->processDetach) ops->processDetach();
  gStarted = false;
}

bool DriverFrameStarted() {
  return gStarted.load(std::memory_order_acquire);
}

namespace {
[[gnu::noinline]] PrnWord OpenOrCloseSession(const DriverOps* ops, PRNIO_BLOCK* block) {
  if (block->code == PRNIO_OpenSession) {
    PRNIO_SESSION* s = ops->openSession ? ops->openSession() : nullptr;
    if (!s) return 0;
    block->session = ToPrnWord(s);
    return 1;
  }
  if (block->code == PRNIO_CloseSession)
    return ops->closeSession ? ops->closeSession(FromPrnWord<PRNIO_SESSION>(block->session)) : 0;
  return 0;
}
}  // namespace

PrnWord DispatchPrnIO(PRNIO_BLOCK* block) {
  if (!block) return 0;
  EnsureStarted();
  const DriverOps* ops = Ops();
  if (!ops) return 0;
  // the calls of an open session first: nearly every call is one
  if (block->code > PRNIO_CloseSession) {
    const PrnIOCodeInfo* info = FindPrnIOCode(block->code);
    const PrnOperation op = info ? ops->operation[info->code] : nullptr;
    return op ? op(FromPrnWord<PRNIO_SESSION>(block->session), block->arg) : 0;
  }
  return OpenOrCloseSession(ops, block);
}

const PrnSubCodeSet* DriverAnsweredSubCodes() {
  const DriverOps* ops = Ops();
  if (!ops || !ops->answered.bits || ops->answeredBy != ops->operation[PRNIO_GetPrinterName]) return nullptr;
  return &ops->answered;
}

PrnWord CallOnBuiltinSession(int code, const PrnWord* args) {
  EnsureStarted();
  const DriverOps* ops = Ops();
  const PrnIOCodeInfo* info = FindPrnIOCode(code);
  if (!ops || !info || code <= PRNIO_CloseSession) return 0;
  PrnOperation op = ops->ordinalOperation[code] ? ops->ordinalOperation[code] : ops->operation[code];
  if (!op) return 0;
  // the one built-in session is shared by every caller of the ordinal entries in the process;
  // recursive: an operation may ask the engine, which may call an entry again
  static std::recursive_mutex builtinLock;
  std::lock_guard lock(builtinLock);
  return op(ops->builtinSession, args);
}

int ActualToDots(int value, const PRNIO_SESSION* session) { return plat::MulDiv(value, session->factor, 100); }
int DotsToActual(int value, const PRNIO_SESSION* session) { return plat::MulDiv(value, 100, session->factor); }

namespace {
template <class Convert>
void ConvertRect(PrnRect* out, const PrnRect* in, Convert convert) {
  const PrnRect r = *in;
  out->left = convert(r.left);
  out->top = convert(r.top);
  out->right = out->left + convert(r.right - r.left);
  out->bottom = out->top + convert(r.bottom - r.top);
}
}  // namespace

void RectActualToPrinter(const PRNIO_SESSION* session, PrnRect* out, const PrnRect* in) {
  ConvertRect(out, in, [session](int v) { return ActualToDots(v, session); });
}
void RectPrinterToActual(const PRNIO_SESSION* session, PrnRect* out, const PrnRect* in) {
  ConvertRect(out, in, [session](int v) { return DotsToActual(v, session); });
}

int TenthsMmToPoints(int value) { return plat::MulDiv(value, 72, 254); }
int PointsToTenthsMm(int value) { return plat::MulDiv(value, 254, 72); }

void DriverTrace(const char* format, ...) {
  if (!plat::TraceEnabled()) return;
  char line[800];
  int used = std::snprintf(line, sizeof line, "OVdriver: (%lu) ", static_cast<unsigned long>(plat::TickCount()));
  if (used < 0) return;
  va_list args;
  va_start(args, format);
  std::vsnprintf(line + used, sizeof line - used, format, args);
  va_end(args);
  plat::Trace("OVdriver", line);
}

void DelayWithMessages(unsigned ms) {
  const std::uint32_t start = plat::TickCount();
  for (;;) {
    const std::uint32_t passed = plat::TickCount() - start;
    if (passed >= ms) break;
    plat::WaitForMessages(ms - passed);
  }
}

int TextContains(const char* text, const char* part) { return text && part && std::strstr(text, part) ? 1 : 0; }

// ASCII and the Windows-1252 letters, as the ANSI upper- and lower-casing does.
void UpperText(char* text) {
  for (; text && *text; ++text) {
    auto c = static_cast<unsigned char>(*text);
    if (c >= 'a' && c <= 'z')
      c -= 32;
    else if ((c >= 0xE0 && c <= 0xFE && c != 0xF7))
      c -= 32;
    else if (c == 0x9A || c == 0x9C || c == 0x9E)
      c -= 16;
    else if (c == 0xFF)
      c = 0x9F;
    *text = static_cast<char>(c);
  }
}

void LowerText(char* text) {
  for (; text && *text; ++text) {
    auto c = static_cast<unsigned char>(*text);
    if (c >= 'A' && c <= 'Z')
      c += 32;
    else if ((c >= 0xC0 && c <= 0xDE && c != 0xD7))
      c += 32;
    else if (c == 0x8A || c == 0x8C || c == 0x8E)
      c += 16;
    else if (c == 0x9F)
      c = 0xFF;
    *text = static_cast<char>(c);
  }
}
