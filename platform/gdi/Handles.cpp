#include "platform/gdi/detail/Handles.h"

#include <mutex>
#include <unordered_map>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/detail/DcImpl.h"

namespace plat::gdi {

namespace {
std::mutex g_lock;
// Never destroyed: calls may come from other modules' static destructors at exit.
std::unordered_map<const void*, HandleKind>& Live() {
  static auto* m = new std::unordered_map<const void*, HandleKind>;
  return *m;
}
}  // namespace

std::atomic<int>& HandleTraits<DeviceContext>::Busy(void* p) { return static_cast<DeviceContext*>(p)->busy; }

void TrackHandle(const void* h, HandleKind kind) {
  std::lock_guard<std::mutex> hold(g_lock);
  Live()[h] = kind;
}

bool ForgetHandle(const void* h, const std::atomic<int>* busy, const std::atomic<int>* selected) {
  std::lock_guard<std::mutex> hold(g_lock);
  auto it = Live().find(h);
  if (it == Live().end()) return false;
  if ((busy && busy->load() > 0) || (selected && selected->load() > 0)) return false;
  Live().erase(it);
  return true;
}

std::size_t LiveHandleCount() {
  std::lock_guard<std::mutex> hold(g_lock);
  return Live().size();
}

void* BorrowHandle(const void* h, HandleKind kind, std::atomic<int>& (*busyOf)(void*)) {
  std::lock_guard<std::mutex> hold(g_lock);
  auto it = Live().find(h);
  if (it == Live().end() || it->second != kind) return nullptr;
  void* p = const_cast<void*>(h);
  // Raised under the table's lock: a deletion checks and removes under the same lock, so
  // it either sees this hold or has already taken the handle out.
  busyOf(p).fetch_add(1);
  return p;
}

}  // namespace plat::gdi
