#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "platform/runtime/PooledThread.h"

namespace {

thread_local int t_marker = 0;

// The address of a local of the thread that runs `work`, and the thread-local it found.
struct Seen {
  std::uintptr_t local = 0;
  int marker = -1;
};

Seen RunOn(plat::StackPool& pool) {
  Seen seen;
  plat::PooledThread t(pool, [&] {
    int here = 0;
    seen.local = reinterpret_cast<std::uintptr_t>(&here);
    seen.marker = t_marker;
    t_marker = 7;
  });
  EXPECT_TRUE(t.joinable());
  t.join();
  EXPECT_FALSE(t.joinable());
  return seen;
}

// The protection of the mapping that holds `address`, from the kernel's own list.
std::string Protection(std::uintptr_t address) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    std::istringstream in(line);
    std::uintptr_t from = 0, to = 0;
    char dash = 0;
    std::string perms;
    in >> std::hex >> from >> dash >> to >> perms;
    if (address >= from && address < to) return perms;
  }
  return "";
}

}  // namespace

// A joined thread's stack goes to the next thread; that thread's thread-locals start afresh.
TEST(PooledThread, NextThreadTakesTheJoinedOnesStackWithItsOwnThreadLocals) {
  plat::StackPool pool(0, 4);
  EXPECT_EQ(pool.Spare(), 0u);
  const Seen first = RunOn(pool);
  EXPECT_EQ(first.marker, 0);
  EXPECT_EQ(pool.Spare(), 1u);
  const plat::StackPool::Stack stack = pool.Take();
  ASSERT_NE(stack.base, nullptr);
  const auto base = reinterpret_cast<std::uintptr_t>(stack.base);
  EXPECT_GE(first.local, base);
  EXPECT_LT(first.local, base + stack.length);
  pool.Give(stack);
  const Seen second = RunOn(pool);
  EXPECT_EQ(second.marker, 0);
  EXPECT_GE(second.local, base);
  EXPECT_LT(second.local, base + stack.length);
  EXPECT_EQ(pool.Spare(), 1u);
}

// Below each stack lies a page no thread may touch, and above it room for the default stack
// and the extra bytes asked for: a thread can fill that much of it and end normally.
TEST(PooledThread, StackHasItsGuardPageAndTheExtraRoom) {
  constexpr std::size_t kExtra = 256 * 1024;
  plat::StackPool pool(kExtra, 2);
  const plat::StackPool::Stack stack = pool.Take();
  ASSERT_NE(stack.base, nullptr);
  EXPECT_GT(stack.length, pool.StackSize());
  const auto base = reinterpret_cast<std::uintptr_t>(stack.base);
  EXPECT_EQ(Protection(base).substr(0, 3), "---");
  EXPECT_EQ(Protection(base + stack.length - pool.StackSize()).substr(0, 2), "rw");
  pool.Give(stack);
  bool filled = false;
  plat::PooledThread t(pool, [&] {
    char big[kExtra];
    std::memset(big, 1, sizeof big);
    filled = big[kExtra - 1] == 1;
  });
  t.join();
  EXPECT_TRUE(filled);
}

// Stacks beyond what the pool keeps are let go; a moved thread is joined by its new owner.
TEST(PooledThread, PoolKeepsAtMostItsLimitAndMovedThreadsJoin) {
  plat::StackPool pool(0, 1);
  EXPECT_EQ(pool.Reserve(3), 1u);  // no more than it keeps
  std::atomic<int> ran{0};
  plat::PooledThread a(pool, [&] { ++ran; });
  plat::PooledThread b(pool, [&] { ++ran; });
  plat::PooledThread moved(std::move(b));
  EXPECT_FALSE(b.joinable());
  EXPECT_THROW(b.join(), std::system_error);
  a.join();
  moved.join();
  EXPECT_EQ(ran.load(), 2);
  EXPECT_EQ(pool.Spare(), 1u);
}
