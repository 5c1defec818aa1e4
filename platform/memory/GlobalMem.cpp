#include "platform/memory/GlobalMem.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_map>

namespace plat {

struct GlobalBlock {
  std::uint32_t token;
  std::size_t size;
  int locks;
  unsigned char* data;
};

namespace {
std::mutex g_globalMemLock;
std::unordered_map<GlobalBlock*, bool>& Live() {
  static auto* m = new std::unordered_map<GlobalBlock*, bool>;
  return *m;
}
std::unordered_map<std::uint32_t, GlobalBlock*>& Tokens() {
  static auto* m = new std::unordered_map<std::uint32_t, GlobalBlock*>;
  return *m;
}
std::uint32_t g_nextToken = 1;

bool IsLiveLocked(HGLOBAL h) { return h && Live().count(h) != 0; }
}  // namespace

HGLOBAL GlobalAlloc(unsigned, std::size_t size) {
  auto* b = new (std::nothrow) GlobalBlock{0, size, 0, nullptr};
  if (!b) return nullptr;
  b->data = static_cast<unsigned char*>(std::calloc(size ? size : 1, 1));
  if (!b->data) {
    delete b;
    return nullptr;
  }
  std::lock_guard l(g_globalMemLock);
  do {
    b->token = g_nextToken++;
  } while (b->token == 0 || Tokens().count(b->token));
  Live()[b] = true;
  Tokens()[b->token] = b;
  return b;
}

HGLOBAL GlobalFromBytes(const void* data, std::size_t size) {
  HGLOBAL h = GlobalAlloc(GHND, size);
  if (h && size) std::memcpy(h->data, data, size);
  return h;
}

HGLOBAL GlobalFromText(std::u16string_view text) {
  // the block is zero-filled, so the terminator is there already
  HGLOBAL h = GlobalAlloc(GHND, (text.size() + 1) * sizeof(char16_t));
  if (h && !text.empty()) std::memcpy(h->data, text.data(), text.size() * sizeof(char16_t));
  return h;
}

HGLOBAL GlobalReAlloc(HGLOBAL h, std::size_t size, unsigned) {
  std::lock_guard l(g_globalMemLock);
  if (!IsLiveLocked(h)) return nullptr;
  auto* d = static_cast<unsigned char*>(std::realloc(h->data, size ? size : 1));
  if (!d) return nullptr;
  if (size > h->size) std::memset(d + h->size, 0, size - h->size);
  h->data = d;
  h->size = size;
  return h;
}

void* GlobalLock(HGLOBAL h) {
  std::lock_guard l(g_globalMemLock);
  if (!IsLiveLocked(h)) return nullptr;
  ++h->locks;
  return h->data;
}

bool GlobalUnlock(HGLOBAL h) {
  std::lock_guard l(g_globalMemLock);
  if (!IsLiveLocked(h) || h->locks == 0) return false;
  return --h->locks > 0;
}

std::size_t GlobalSize(HGLOBAL h) {
  std::lock_guard l(g_globalMemLock);
  return IsLiveLocked(h) ? h->size : 0;
}

HGLOBAL GlobalFree(HGLOBAL h) {
  if (!h) return nullptr;
  {
    std::lock_guard l(g_globalMemLock);
    if (!IsLiveLocked(h)) return h;
    Live().erase(h);
    Tokens().erase(h->token);
  }
  std::free(h->data);
  delete h;
  return nullptr;
}

bool GlobalIsLive(HGLOBAL h) {
  std::lock_guard l(g_globalMemLock);
  return IsLiveLocked(h);
}

std::uint32_t GlobalToken(HGLOBAL h) {
  std::lock_guard l(g_globalMemLock);
  return IsLiveLocked(h) ? h->token : 0;
}

HGLOBAL GlobalFromToken(std::uint32_t token) {
  std::lock_guard l(g_globalMemLock);
  auto it = Tokens().find(token);
  return it == Tokens().end() ? nullptr : it->second;
}

}  // namespace plat
