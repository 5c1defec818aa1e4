// Private heaps: many allocations freed together when the heap is destroyed.
#pragma once
#include <cstddef>

namespace plat {

struct PrivateHeap;
using HHEAP = PrivateHeap*;

HHEAP HeapCreate(std::size_t initialSize);
// Zero-filled; null on failure.
void* HeapAlloc(HHEAP heap, std::size_t size);
// Keeps the contents up to the smaller size; null on failure (the old block stays).
void* HeapReAlloc(HHEAP heap, void* p, std::size_t size);
bool HeapFree(HHEAP heap, void* p);
std::size_t HeapSize(HHEAP heap, const void* p);  // 0 for a pointer not of this heap
// Frees every allocation of the heap and the heap itself.
bool HeapDestroy(HHEAP heap);

}  // namespace plat
