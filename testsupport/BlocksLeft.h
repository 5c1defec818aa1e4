// Movable memory blocks a piece of code made and left alive: the blocks' tokens only grow,
// so every block made between a probe before and one after the run has a token between
// theirs. Blocks stay reachable from the block table, so a leak checker cannot see them.
#pragma once
#include <cstdint>

#include "platform/memory/GlobalMem.h"

namespace testsupport {

template <class Run>
int BlocksLeftBy(Run run) {
  auto probe = [] {
    plat::HGLOBAL h = plat::GlobalAlloc(plat::GHND, 1);
    const std::uint32_t token = plat::GlobalToken(h);
    plat::GlobalFree(h);
    return token;
  };
  const std::uint32_t from = probe();
  run();
  const std::uint32_t to = probe();
  int left = 0;
  for (std::uint32_t t = from + 1; t < to; ++t) left += plat::GlobalFromToken(t) != nullptr;
  return left;
}

}  // namespace testsupport
