// Handles by slot and generation: closed, forged and reused values are refused, and a found
// object outlives the closing of its handle.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/memory/GenerationHandles.h"
#include "platform/ui/ListSink.h"

namespace {

using Table = plat::GenerationHandles<int, 0x55AA55AAu>;

TEST(GenerationHandles, ClosedForgedAndReusedHandlesAreRefused) {
  Table t;
  void* a = t.Open(std::make_shared<int>(1));
  void* b = t.Open(std::make_shared<int>(2));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(*t.Find(a), 1);
  EXPECT_EQ(*t.Find(b), 2);
  EXPECT_EQ(t.Find(nullptr), nullptr);
  EXPECT_EQ(t.Find(reinterpret_cast<void*>(std::uintptr_t{1})), nullptr);
  EXPECT_EQ(t.Find(reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(b) + 10)), nullptr);
  EXPECT_EQ(t.Find(reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(a) ^ (std::uintptr_t{1} << 32))),
            nullptr);
  std::shared_ptr<int> held = t.Find(a);
  EXPECT_EQ(*t.Close(a), 1);
  EXPECT_EQ(*held, 1);
  EXPECT_EQ(t.Find(a), nullptr);
  EXPECT_EQ(t.Close(a), nullptr);
  // The slot is taken again under another generation.
  void* c = t.Open(std::make_shared<int>(3));
  EXPECT_NE(c, a);
  EXPECT_EQ(t.Find(a), nullptr);
  EXPECT_EQ(*t.Find(c), 3);
  EXPECT_EQ(t.LiveCount(), 2u);
  EXPECT_EQ(t.Open(nullptr), nullptr);
}

class NoSink : public plat::IListSink {
 public:
  Kind GetKind() const override { return Kind::ListBox; }
  int AddString(std::u16string_view, std::u16string_view) override { return 0; }
  void* InsertItem(void*, std::u16string_view, int) override { return nullptr; }
};

TEST(ListSinks, OnlyRegisteredSinksAreFound) {
  auto sink = std::make_shared<NoSink>();
  plat::ListSinkHandle h = plat::RegisterListSink(sink);
  EXPECT_EQ(plat::FindListSink(h), sink);
  int notASink = 0;
  EXPECT_EQ(plat::FindListSink(&notASink), nullptr);
  plat::UnregisterListSink(h);
  EXPECT_EQ(plat::FindListSink(h), nullptr);
}

}  // namespace
