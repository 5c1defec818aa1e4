#include <gtest/gtest.h>

#include <cstring>

#include "platform/memory/GlobalMem.h"
#include "platform/memory/Heap.h"

using namespace plat;

TEST(GlobalMem, AllocLockSizeFree) {
  HGLOBAL h = GlobalAlloc(GHND, 100);
  ASSERT_TRUE(h);
  EXPECT_EQ(GlobalSize(h), 100u);
  auto* p = static_cast<unsigned char*>(GlobalLock(h));
  ASSERT_TRUE(p);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(p[i], 0);
  std::memset(p, 7, 100);
  EXPECT_FALSE(GlobalUnlock(h));
  h = GlobalReAlloc(h, 200, GMEM_MOVEABLE);
  ASSERT_TRUE(h);
  p = static_cast<unsigned char*>(GlobalLock(h));
  EXPECT_EQ(p[99], 7);
  EXPECT_EQ(p[100], 0);
  GlobalUnlock(h);
  EXPECT_EQ(GlobalFree(h), nullptr);
}

TEST(GlobalMem, BlocksFromBytesAndText) {
  const unsigned char bytes[] = {1, 0, 255, 7};
  GlobalHolder b(GlobalFromBytes(bytes, sizeof bytes));
  ASSERT_TRUE(b.get());
  EXPECT_EQ(GlobalSize(b.get()), 4u);
  EXPECT_EQ(std::memcmp(GlobalLock(b.get()), bytes, 4), 0);
  GlobalUnlock(b.get());

  GlobalHolder none(GlobalFromBytes(nullptr, 0));
  ASSERT_TRUE(none.get());
  EXPECT_EQ(GlobalSize(none.get()), 0u);

  for (std::u16string_view text : {std::u16string_view(u"Caf\u00e9|x"), std::u16string_view(u"")}) {
    GlobalHolder t(GlobalFromText(text));
    ASSERT_TRUE(t.get());
    EXPECT_EQ(GlobalSize(t.get()), (text.size() + 1) * 2);
    EXPECT_EQ(std::u16string_view(static_cast<const char16_t*>(GlobalLock(t.get()))), text);
    GlobalUnlock(t.get());
  }
}

TEST(GlobalMem, DeadAndForgedHandlesAreRefused) {
  HGLOBAL h = GlobalAlloc(GHND, 8);
  std::uint32_t token = GlobalToken(h);
  EXPECT_EQ(GlobalFromToken(token), h);
  GlobalFree(h);
  EXPECT_FALSE(GlobalIsLive(h));
  EXPECT_EQ(GlobalLock(h), nullptr);
  EXPECT_EQ(GlobalSize(h), 0u);
  EXPECT_EQ(GlobalFree(h), h);  // a second free is refused
  EXPECT_EQ(GlobalFromToken(token), nullptr);
  int local = 0;
  EXPECT_EQ(GlobalLock(reinterpret_cast<HGLOBAL>(&local)), nullptr);
}

TEST(Heap, DestroyFreesEverything) {
  HHEAP heap = HeapCreate(65536);
  ASSERT_TRUE(heap);
  void* a = HeapAlloc(heap, 10);
  void* b = HeapAlloc(heap, 1000);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(HeapSize(heap, b), 1000u);
  b = HeapReAlloc(heap, b, 2000);
  EXPECT_EQ(HeapSize(heap, b), 2000u);
  EXPECT_TRUE(HeapFree(heap, a));
  EXPECT_FALSE(HeapFree(heap, a));
  EXPECT_TRUE(HeapDestroy(heap));  // b is freed here; ASan reports a leak otherwise
}
