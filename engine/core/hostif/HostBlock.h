// The contract between the engine and a host program: one host function per interface,
// called with an event code, a block of ten words and the host's user value. The words
// carry numbers or pointers (texts, labels, buffers, out-parameters), so they are
// pointer-sized; all words are zero except those the code uses, and some codes pass no
// block at all. The answer is pointer-sized too: some codes answer a label or a handle.
#pragma once
#include <cstdint>

using HostWord = std::intptr_t;

struct tagHOSTBLOCK {
  HostWord w[10] = {};
};

using HostFunction = HostWord (*)(int code, tagHOSTBLOCK* block, HostWord user);

template <typename T>
HostWord ToWord(T* p) {
  return reinterpret_cast<HostWord>(p);
}
template <typename T>
T* FromWord(HostWord w) {
  return reinterpret_cast<T*>(w);
}
