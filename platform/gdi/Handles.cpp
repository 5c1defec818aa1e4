#include "platform/gdi/detail/Handles.h"

#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/detail/DcImpl.h"

namespace plat::gdi {

namespace {

// Held for a handful of instructions, about two hundred times a label: a few spins, then the
// waiting thread yields. The mutex's calls cost about as much again as the lookup itself.
class HandleLock {
 public:
  void lock() {
    for (int spins = 0; held_.exchange(true, std::memory_order_acquire); ++spins) {
      while (held_.load(std::memory_order_relaxed)) {
        if (++spins > 64) {
          std::this_thread::yield();
          spins = 0;
        }
      }
    }
  }
  void unlock() { held_.store(false, std::memory_order_release); }

 private:
  std::atomic<bool> held_{false};
};

// Every drawing call looks its handles up, about two hundred times a label: an open table
// of addresses keeps the lookup to a few loads. Linear probing in a table of a power of
// two, at most half full; a removal moves the entries after it back, so that a search
// stops at the first empty place.
class HandleTable {
 public:
  HandleTable() : slots_(kFirstSize) {}

  const HandleKind* Find(const void* h) const {
    if (!h) return nullptr;
    for (std::size_t i = Home(h);; i = Next(i)) {
      const Slot& s = slots_[i];
      if (s.key == h) return &s.kind;
      if (!s.key) return nullptr;
    }
  }

  void Put(const void* h, HandleKind kind) {
    if (!h) return;
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    std::size_t i = Home(h);
    for (; slots_[i].key; i = Next(i))
      if (slots_[i].key == h) {
        slots_[i].kind = kind;
        return;
      }
    slots_[i] = Slot{h, kind};
    ++count_;
  }

  void Remove(const void* h) {
    if (!h) return;
    std::size_t i = Home(h);
    for (; slots_[i].key != h; i = Next(i))
      if (!slots_[i].key) return;
    // close the gap: an entry after it moves back when its home is not between the gap and it
    for (std::size_t j = Next(i);; j = Next(j)) {
      if (!slots_[j].key) break;
      const std::size_t home = Home(slots_[j].key);
      const bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
      if (stays) continue;
      slots_[i] = slots_[j];
      i = j;
    }
    slots_[i] = Slot{};
    --count_;
  }

  std::size_t Size() const { return count_; }

 private:
  struct Slot {
    const void* key = nullptr;
    HandleKind kind = HandleKind::Object;
  };
  static constexpr std::size_t kFirstSize = 256;

  std::size_t Home(const void* h) const {
    // the low bits of an allocation are mostly alike: a multiplication spreads the rest
    const auto bits = std::uint64_t(reinterpret_cast<std::uintptr_t>(h)) * 0x9E3779B97F4A7C15ull;
    return std::size_t(bits >> 32) & (slots_.size() - 1);
  }
  std::size_t Next(std::size_t i) const { return (i + 1) & (slots_.size() - 1); }

  void Grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    count_ = 0;
    for (const Slot& s : old)
      if (s.key) Put(s.key, s.kind);
  }

  std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

HandleLock g_lock;
// Never destroyed: calls may come from other modules' static destructors at exit.
HandleTable& Live() {
  static auto* table = new HandleTable;
  return *table;
}
}  // namespace

std::atomic<int>& HandleTraits<DeviceContext>::Busy(void* p) { return static_cast<DeviceContext*>(p)->busy; }

void TrackHandle(const void* h, HandleKind kind) {
  std::lock_guard<HandleLock> hold(g_lock);
  Live().Put(h, kind);
}

bool ForgetHandle(const void* h, const std::atomic<int>* busy, const std::atomic<int>* selected) {
  std::lock_guard<HandleLock> hold(g_lock);
  if (!Live().Find(h)) return false;
  if ((busy && busy->load() > 0) || (selected && selected->load() > 0)) return false;
  Live().Remove(h);
  return true;
}

std::size_t LiveHandleCount() {
  std::lock_guard<HandleLock> hold(g_lock);
  return Live().Size();
}

void* BorrowHandle(const void* h, HandleKind kind, std::atomic<int>& (*busyOf)(void*)) {
  std::lock_guard<HandleLock> hold(g_lock);
  const HandleKind* live = Live().Find(h);
  if (!live || *live != kind) return nullptr;
  void* p = const_cast<void*>(h);
  // Raised under the table's lock: a deletion checks and removes under the same lock, so
  // it either sees this hold or has already taken the handle out.
  busyOf(p).fetch_add(1);
  return p;
}

}  // namespace plat::gdi
