// The settings a label keeps from the last field of a kind: kept whole, given back only to
// parts of the same size, one kind apart from the others.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/label/model/LastUsedSettings.h"

namespace {

struct Small {
  std::uint16_t a = 0;
  std::uint8_t b = 0;
};
struct Tail {
  std::uint16_t word = 0;
};

TEST(LastUsedSettings, PartsComeBackInTheirOrderAndOnlyWhenTheSizesMatch) {
  CLastUsedSettings kept;
  Small s{0x1234, 7};
  Tail t{0xBEEF};
  EXPECT_FALSE(kept.Held(LastUsedKind::kMagStripe));
  Small out{};
  EXPECT_FALSE(kept.Take(LastUsedKind::kMagStripe, out));

  kept.Keep(LastUsedKind::kMagStripe, s, t);
  EXPECT_TRUE(kept.Held(LastUsedKind::kMagStripe));
  EXPECT_EQ(kept.Block(LastUsedKind::kMagStripe).size(), sizeof(Small) + sizeof(Tail));
  // other kinds hold nothing
  EXPECT_FALSE(kept.Held(LastUsedKind::kRfid));
  EXPECT_FALSE(kept.Held(LastUsedKind::kDatamatrix));

  // a request of another shape leaves the parts untouched
  out = Small{1, 1};
  EXPECT_FALSE(kept.Take(LastUsedKind::kMagStripe, out));
  EXPECT_EQ(out.a, 1);
  Small back{};
  Tail backTail{};
  ASSERT_TRUE(kept.Take(LastUsedKind::kMagStripe, back, backTail));
  EXPECT_EQ(back.a, 0x1234);
  EXPECT_EQ(back.b, 7);
  EXPECT_EQ(backTail.word, 0xBEEF);

  // a later field of the kind replaces the settings
  kept.Keep(LastUsedKind::kMagStripe, Small{5, 6}, Tail{9});
  ASSERT_TRUE(kept.Take(LastUsedKind::kMagStripe, back, backTail));
  EXPECT_EQ(back.a, 5);
  EXPECT_EQ(backTail.word, 9);
}

}  // namespace
