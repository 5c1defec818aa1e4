// Handles of a module's objects as opaque values: a slot index and the slot's generation.
// Closing a handle bumps its slot's generation, so a closed handle is refused even after
// the slot is reused, and a forged value is refused by range and generation; nothing the
// caller hands in is ever read as memory. Objects are shared, so a call that found one
// keeps it alive while another thread closes its handle.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace plat {

template <class T, std::uint32_t kCheckWord>
class GenerationHandles {
  static_assert(sizeof(void*) == 8, "a handle holds a 32-bit index and a 32-bit generation");

 public:
  // A new handle for the object; null for a null object.
  void* Open(std::shared_ptr<T> object) {
    if (!object) return nullptr;
    std::lock_guard lock(mutex_);
    std::uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<std::uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.checkWord = kCheckWord;
    s.object = std::move(object);
    return Encode(index, s.generation);
  }

  // The handle's object; null for a null, closed or forged handle.
  std::shared_ptr<T> Find(const void* handle) const {
    std::lock_guard lock(mutex_);
    const Slot* s = Lookup(handle);
    return s ? s->object : nullptr;
  }

  // Takes the object out of its slot (the handle is dead from now on) and gives it to the
  // caller; null for a handle that Find refuses.
  std::shared_ptr<T> Close(const void* handle) {
    std::lock_guard lock(mutex_);
    Slot* s = const_cast<Slot*>(Lookup(handle));
    if (!s) return nullptr;
    std::shared_ptr<T> object = std::move(s->object);
    s->checkWord = 0;
    // Generation 0 is never handed out, so values below 2^32 are never handles.
    if (++s->generation == 0) s->generation = 1;
    free_.push_back(static_cast<std::uint32_t>(s - slots_.data()));
    return object;
  }

  std::size_t LiveCount() const {
    std::lock_guard lock(mutex_);
    return slots_.size() - free_.size();
  }

 private:
  struct Slot {
    std::uint32_t checkWord = 0;
    std::uint32_t generation = 1;
    std::shared_ptr<T> object;
  };

  static void* Encode(std::uint32_t index, std::uint32_t generation) {
    return reinterpret_cast<void*>((static_cast<std::uintptr_t>(generation) << 32) | (index + 1u));
  }

  const Slot* Lookup(const void* handle) const {
    const auto value = reinterpret_cast<std::uintptr_t>(handle);
    const auto low = static_cast<std::uint32_t>(value & 0xffffffffu);
    const auto generation = static_cast<std::uint32_t>(value >> 32);
    if (low == 0 || low > slots_.size() || generation == 0) return nullptr;
    const Slot& s = slots_[low - 1];
    if (s.generation != generation || s.checkWord != kCheckWord || !s.object) return nullptr;
    return &s;
  }

  mutable std::mutex mutex_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
};

}  // namespace plat
