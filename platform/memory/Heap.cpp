#include "platform/memory/Heap.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_map>

namespace plat {

struct PrivateHeap {
  std::mutex lock;
  std::unordered_map<void*, std::size_t> blocks;
};

HHEAP HeapCreate(std::size_t initialSize) {
  auto* h = new (std::nothrow) PrivateHeap;
  if (h) h->blocks.reserve(initialSize / 4096 + 8);
  return h;
}

void* HeapAlloc(HHEAP heap, std::size_t size) {
  if (!heap) return nullptr;
  void* p = std::calloc(size ? size : 1, 1);
  if (!p) return nullptr;
  std::lock_guard l(heap->lock);
  heap->blocks[p] = size;
  return p;
}

void* HeapReAlloc(HHEAP heap, void* p, std::size_t size) {
  if (!heap) return nullptr;
  std::lock_guard l(heap->lock);
  auto it = heap->blocks.find(p);
  if (it == heap->blocks.end()) return nullptr;
  void* q = std::realloc(p, size ? size : 1);
  if (!q) return nullptr;
  if (size > it->second) std::memset(static_cast<char*>(q) + it->second, 0, size - it->second);
  heap->blocks.erase(it);
  heap->blocks[q] = size;
  return q;
}

bool HeapFree(HHEAP heap, void* p) {
  if (!heap) return false;
  std::lock_guard l(heap->lock);
  auto it = heap->blocks.find(p);
  if (it == heap->blocks.end()) return false;
  std::free(p);
  heap->blocks.erase(it);
  return true;
}

std::size_t HeapSize(HHEAP heap, const void* p) {
  if (!heap) return 0;
  std::lock_guard l(heap->lock);
  auto it = heap->blocks.find(const_cast<void*>(p));
  return it == heap->blocks.end() ? 0 : it->second;
}

bool HeapDestroy(HHEAP heap) {
  if (!heap) return false;
  for (auto& [p, size] : heap->blocks) std::free(p);
  delete heap;
  return true;
}

}  // namespace plat
