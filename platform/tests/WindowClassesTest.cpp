// Window classes by name: one registration per class and instance, the newest creates.
#include <gtest/gtest.h>

#include "platform/ui/WindowClasses.h"

namespace windowclassestest {

int g_made = 0;
void* MakeA(void* parent) {
  ++g_made;
  return parent;
}
void* MakeB(void*) { return &g_made; }

TEST(WindowClasses, RegisteredPerInstanceAndCreatedByName) {
  int first, second, parent;
  EXPECT_EQ(plat::CreateWindowOfClass("testclass", &parent), nullptr);
  EXPECT_FALSE(plat::RegisterWindowClass("testclass", &first, nullptr));
  ASSERT_TRUE(plat::RegisterWindowClass("testclass", &first, &MakeA));
  EXPECT_FALSE(plat::RegisterWindowClass("testclass", &first, &MakeA));
  EXPECT_EQ(plat::CreateWindowOfClass("testclass", &parent), &parent);
  EXPECT_EQ(g_made, 1);
  ASSERT_TRUE(plat::RegisterWindowClass("testclass", &second, &MakeB));
  EXPECT_EQ(plat::CreateWindowOfClass("testclass", &parent), &g_made);
  EXPECT_TRUE(plat::UnregisterWindowClass("testclass", &second));
  EXPECT_FALSE(plat::UnregisterWindowClass("testclass", &second));
  EXPECT_EQ(plat::CreateWindowOfClass("testclass", &parent), &parent);
  EXPECT_EQ(plat::CreateWindowOfClass("otherclass", &parent), nullptr);
  EXPECT_TRUE(plat::UnregisterWindowClass("testclass", &first));
  EXPECT_EQ(plat::CreateWindowOfClass("testclass", &parent), nullptr);
}

}  // namespace windowclassestest
