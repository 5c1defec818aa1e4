#include "modules/dblink/entry/DbConHandle.h"

#include <mutex>
#include <unordered_set>

namespace {

std::mutex gMutex;
std::unordered_set<DbConHandle>& LiveHandles() {
  static std::unordered_set<DbConHandle> handles;
  return handles;
}

}  // namespace

DbConHandle NewDbConHandle(DbConSession* session) {
  plat::HGLOBAL mem = plat::GlobalAlloc(plat::GHND, sizeof(DbConHandleBlock));
  if (!mem) return nullptr;
  auto* block = static_cast<DbConHandleBlock*>(plat::GlobalLock(mem));
  if (!block) {
    plat::GlobalFree(mem);
    return nullptr;
  }
  block->checkWord = kDbConCheckWord;
  block->memory = mem;
  block->session = session;
  std::lock_guard<std::mutex> lock(gMutex);
  LiveHandles().insert(block);
  return block;
}

DbConSession* DbConSessionOf(DbConHandle h) {
  if (!h) return nullptr;
  std::lock_guard<std::mutex> lock(gMutex);
  if (!LiveHandles().count(h)) return nullptr;
  return h->checkWord == kDbConCheckWord ? h->session : nullptr;
}

DbConSession* ReleaseDbConHandle(DbConHandle h) {
  if (!h) return nullptr;
  plat::HGLOBAL mem = nullptr;
  DbConSession* session = nullptr;
  {
    std::lock_guard<std::mutex> lock(gMutex);
    auto it = LiveHandles().find(h);
    if (it == LiveHandles().end() || h->checkWord != kDbConCheckWord) return nullptr;
    LiveHandles().erase(it);
    mem = h->memory;
    session = h->session;
    h->checkWord = 0;
  }
  plat::GlobalUnlock(mem);
  plat::GlobalFree(mem);
  return session;
}
