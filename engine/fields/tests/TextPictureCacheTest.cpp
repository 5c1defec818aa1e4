// A text picture's key: equal only when every value appended is equal, however many.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/fields/TextPictureCache.h"
#include "platform/gdi/Gdi.h"

namespace {

using Key = TextPictureCache::Key;

Key Made(int number, std::u16string_view text, std::uint8_t mark, std::size_t texts = 1,
         std::int64_t wide = std::int64_t(1) << 40) {
  Key key;
  const std::vector<std::uint8_t> marks{1, 2, mark};
  const std::int64_t numbers[] = {-1, wide, number};
  key.Add(number).Add(std::uint16_t(7)).Add(RECT{1, 2, 3, 4}).Add(std::span<const std::int64_t>(numbers));
  for (std::size_t i = 0; i < texts; ++i) key.Add(text);
  key.Add(std::span<const std::uint8_t>(marks));
  return key;
}

TEST(TextPictureKey, EqualOnlyWhenEveryValueIs) {
  const std::u16string long_(700, u'x');  // past the key's first room
  struct Case {
    const char* what;
    Key a, b;
    bool equal;
  };
  Case cases[] = {
      {"the same values", Made(1, u"N00001", 3), Made(1, u"N00001", 3), true},
      {"a number", Made(1, u"N00001", 3), Made(2, u"N00001", 3), false},
      {"the text", Made(1, u"N00001", 3), Made(1, u"N00002", 3), false},
      {"where a text ends", Made(1, u"N0000", 3), Made(1, u"N00001", 3), false},
      {"a mark", Made(1, u"N00001", 3), Made(1, u"N00001", 4), false},
      {"a wide number's high bytes", Made(1, u"N00001", 3, 1, std::int64_t(1) << 40),
       Made(1, u"N00001", 3, 1, std::int64_t(1) << 41), false},
      {"long keys alike", Made(5, long_, 9, 4), Made(5, long_, 9, 4), true},
      {"long keys, the last mark", Made(5, long_, 9, 4), Made(5, long_, 8, 4), false},
      {"long keys, one text fewer", Made(5, long_, 9, 4), Made(5, long_, 9, 3), false},
      {"empty keys", Key{}, Key{}, true},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.a == c.b, c.equal);
    EXPECT_EQ(c.b == c.a, c.equal);
    Key moved = std::move(c.a);
    EXPECT_EQ(moved == c.b, c.equal);
    moved.Add(1);
    EXPECT_FALSE(moved == c.b);
    c.a.Add(1);  // a key moved from starts again empty
    EXPECT_FALSE(c.a == Key{});
  }
}

// The cache finds its picture by the next key built after it, in rooms that are used again:
// a key built anew in the room of the last one is still equal only to the same values.
TEST(TextPictureCache, FindsThePictureOnlyByTheValuesItWasKeptUnder) {
  TextPictureCache cache;
  auto next = [&](int number, std::u16string_view text) -> const TextPictureCache& {
    cache.NextKey().Add(number).Add(text);
    return cache;
  };
  EXPECT_EQ(next(1, u"N00001").Find(), nullptr) << "nothing kept yet";
  const HBITMAP first = CreateBitmap(4, 4, 1, 1, nullptr);
  EXPECT_EQ(cache.Keep(first), first);
  EXPECT_EQ(next(1, u"N00001").Find(), first);
  EXPECT_EQ(next(1, u"N00001").Find(), first) << "built again in the same room";
  EXPECT_EQ(next(1, u"N00002").Find(), nullptr);
  EXPECT_EQ(next(2, u"N00001").Find(), nullptr);
  EXPECT_EQ(next(1, u"N0000").Find(), nullptr) << "where the text ends";
  const HBITMAP second = CreateBitmap(4, 4, 1, 1, nullptr);
  next(1, u"N00002");
  EXPECT_EQ(cache.Keep(second), second);  // the first is deleted
  EXPECT_EQ(next(1, u"N00001").Find(), nullptr);
  EXPECT_EQ(next(1, u"N00002").Find(), second);
  EXPECT_EQ(cache.Keep(nullptr), nullptr);
  EXPECT_EQ(next(1, u"N00002").Find(), nullptr) << "no picture, no key";
  next(1, u"N00002");
  EXPECT_NE(cache.Keep(CreateBitmap(4, 4, 1, 1, nullptr)), nullptr);
  cache.Clear();
  EXPECT_EQ(next(1, u"N00002").Find(), nullptr) << "cleared";
}

}  // namespace
