// Session handles of a module: a locked memory block holding the check word (after the
// block's size when the module's blocks carry one), the block's own memory handle and the
// session object; the handle given to callers is the block's
// address. Live handles are kept in a table, so a closed or forged handle is refused by
// lookup before anything behind it is read.
#pragma once
#include <cstdint>
#include <mutex>
#include <type_traits>
#include <unordered_set>

#include "platform/memory/GlobalMem.h"

namespace plat {

template <class Session, std::uint32_t kCheckWord, std::uint32_t kSize = 0>
class SessionHandles {
  struct PlainBlock {
    std::uint32_t checkWord;
    HGLOBAL memory;
    Session* session;
  };
  struct SizedBlock {
    std::uint32_t size;
    std::uint32_t checkWord;
    HGLOBAL memory;
    Session* session;
  };

 public:
  using Block = std::conditional_t<kSize != 0, SizedBlock, PlainBlock>;
  static_assert(kSize == 0 || kSize >= sizeof(SizedBlock));

  // A new handle for the session (which the caller keeps owning); null when no memory.
  Block* Open(Session* session) {
    HGLOBAL mem = GlobalAlloc(GHND, kSize ? kSize : sizeof(Block));
    if (!mem) return nullptr;
    auto* block = static_cast<Block*>(GlobalLock(mem));
    if (!block) {
      GlobalFree(mem);
      return nullptr;
    }
    if constexpr (kSize != 0) block->size = kSize;
    block->checkWord = kCheckWord;
    block->memory = mem;
    block->session = session;
    std::lock_guard lock(mutex_);
    live_.insert(block);
    return block;
  }

  // The handle's session; null for a null, closed or forged handle, or a wrong check word.
  Session* Find(const void* handle) const {
    if (!handle) return nullptr;
    std::lock_guard lock(mutex_);
    auto it = live_.find(static_cast<const Block*>(handle));
    if (it == live_.end() || !Sound(**it)) return nullptr;
    return (*it)->session;
  }

  // Takes the handle out of the table and frees its block; the session, still the caller's
  // to destroy, or null for a handle that Find refuses.
  Session* Close(const void* handle) {
    HGLOBAL mem = nullptr;
    Session* session = nullptr;
    {
      std::lock_guard lock(mutex_);
      auto it = live_.find(static_cast<const Block*>(handle));
      if (!handle || it == live_.end() || !Sound(**it)) return nullptr;
      Block* block = const_cast<Block*>(*it);
      live_.erase(it);
      mem = block->memory;
      session = block->session;
      block->checkWord = 0;
    }
    GlobalUnlock(mem);
    GlobalFree(mem);
    return session;
  }

 private:
  static bool Sound(const Block& block) {
    if constexpr (kSize != 0)
      if (block.size != kSize) return false;
    return block.checkWord == kCheckWord;
  }
  mutable std::mutex mutex_;
  std::unordered_set<const Block*> live_;
};

}  // namespace plat
