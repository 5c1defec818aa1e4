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

// One notification: 0 without a host function.
inline HostWord SendToHost(HostFunction function, HostWord user, int code, tagHOSTBLOCK* block) {
  return function ? function(code, block, user) : 0;
}

// A notification whose block carries the first four words.
inline HostWord CallHost(HostFunction function, HostWord user, int code, HostWord w0, HostWord w1, HostWord w2,
                         HostWord w3) {
  tagHOSTBLOCK block;
  block.w[0] = w0;
  block.w[1] = w1;
  block.w[2] = w2;
  block.w[3] = w3;
  return SendToHost(function, user, code, &block);
}

template <typename T>
HostWord ToWord(T* p) {
  return reinterpret_cast<HostWord>(p);
}
template <typename T>
T* FromWord(HostWord w) {
  return reinterpret_cast<T*>(w);
}
