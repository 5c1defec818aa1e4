// The field block read as a file format: good blocks give their records, every wrong magic,
// count or length is refused before a record is used; the placement of pasted and dropped
// fields.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "designer/shell/FieldBlock.h"
#include "engine/label/files/FieldClip.h"
#include "platform/ByteOrder.h"

namespace {

namespace fb = designer::fieldblock;

std::vector<std::uint8_t> Object(int type, std::uint32_t longLength, std::uint32_t typeLength, RECT box = {}) {
  std::vector<std::uint8_t> o(fieldclip::kFixedBytes + longLength + typeLength, 0xAB);
  fieldclip::WriteHead(o.data(), {std::uint32_t(type), longLength, typeLength});
  fb::SetRecordBox(o, box);
  return o;
}

TEST(FieldBlock, TwoRecordsReadBackWithTheirTypesBoxesAndStamp) {
  const auto a = Object(1, 10, 20, RECT{1, 2, 3, 4});
  const auto b = Object(5, 0, 7, RECT{-5, 6, 70, 80});
  const auto block = fb::Write(0xCAFE, {a, b});
  EXPECT_EQ(plat::Le32(block.data()), 0x77EEu);
  EXPECT_EQ(plat::Le32(block.data() + 4), 2u);
  fb::Block read;
  ASSERT_TRUE(fb::Read(block.data(), block.size(), &read));
  EXPECT_EQ(read.stamp, 0xCAFEu);
  ASSERT_EQ(read.records.size(), 2u);
  EXPECT_EQ(read.records[0].fieldType, 1);
  EXPECT_EQ(read.records[0].size, a.size());
  EXPECT_EQ(read.records[1].fieldType, 5);
  EXPECT_EQ(read.records[1].bytes, block.data() + 12 + a.size());
  const RECT box = fb::RecordBox(read.records[1]);
  EXPECT_EQ(box.left, -5);
  EXPECT_EQ(box.bottom, 80);
  // trailing bytes (a rounded memory block) are allowed
  auto padded = block;
  padded.resize(padded.size() + 16, 0);
  EXPECT_TRUE(fb::Read(padded.data(), padded.size(), &read));
}

TEST(FieldBlock, BadBlocksAreRefusedWhole) {
  const auto good = fb::Write(1, {Object(1, 4, 8), Object(2, 0, 0)});
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"header cut", std::vector<std::uint8_t>(good.begin(), good.begin() + 11)});
  auto magic = good;
  magic[0] ^= 1;
  cases.push_back({"wrong magic", magic});
  auto count = good;
  plat::PutLe32(count.data() + 4, 3);
  cases.push_back({"one record too many", count});
  auto hugeCount = good;
  plat::PutLe32(hugeCount.data() + 4, 0xFFFFFFFFu);
  cases.push_back({"huge count", hugeCount});
  auto longLength = good;
  plat::PutLe32(longLength.data() + 12 + 4, 0xFFFFFFF0u);
  cases.push_back({"long data past the end", longLength});
  auto typeLength = good;
  plat::PutLe32(typeLength.data() + 12 + 8, 0xFFFFFFFFu);
  cases.push_back({"type part past the end", typeLength});
  auto both = good;
  plat::PutLe32(both.data() + 12 + 4, 0x80000000u);
  plat::PutLe32(both.data() + 12 + 8, 0x80000000u);
  cases.push_back({"lengths that wrap", both});
  cases.push_back({"last record cut", std::vector<std::uint8_t>(good.begin(), good.end() - 1)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fb::Block read;
    read.records.push_back({});
    EXPECT_FALSE(fb::Read(c.bytes.data(), c.bytes.size(), &read));
    EXPECT_TRUE(read.records.empty());
  }
  // the upper 16 bits of the magic word are not looked at
  auto upper = good;
  upper[2] = 0x12;
  fb::Block read;
  EXPECT_TRUE(fb::Read(upper.data(), upper.size(), &read));
}

TEST(FieldBlock, PasteStepsGoTowardsTheScreensBottomRightInEveryRotation) {
  struct Case {
    int rotation;
    POINT step;
  };
  for (const Case c : {Case{0, {30, 30}}, Case{1, {30, -30}}, Case{2, {-30, -30}}, Case{3, {-30, 30}}}) {
    SCOPED_TRACE(c.rotation);
    const RECT box{1000, 1000, 1100, 1050};
    for (int steps : {2, 3, 4}) {
      const RECT r = fb::PlacePasted(box, steps, c.rotation, 5000, 5000);
      EXPECT_EQ(r.left, 1000 + steps * c.step.x);
      EXPECT_EQ(r.top, 1000 + steps * c.step.y);
      EXPECT_EQ(r.right - r.left, 100);
      EXPECT_EQ(r.bottom - r.top, 50);
    }
  }
}

TEST(FieldBlock, PastedBoxesAreKeptInsideTheLabel) {
  struct Case {
    RECT box;
    int steps, rotation;
    RECT want;
  };
  const Case cases[] = {
      {{550, 100, 590, 120}, 2, 0, {559, 160, 599, 180}},   // past the right edge: back by excess + 1
      {{100, 370, 140, 390}, 1, 0, {130, 379, 170, 399}},   // past the bottom
      {{10, 10, 50, 30}, 2, 2, {1, 1, 41, 21}},             // past the left and top: to 1
      // sums past the 32-bit range are held at its ends, then brought inside
      {{INT_MAX - 10, 0, INT_MAX, 10}, 3, 0, {599, 90, 599, 100}},
      {{INT_MIN, INT_MIN, INT_MIN + 5, INT_MIN + 5}, 4, 2, {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    const RECT r = fb::PlacePasted(c.box, c.steps, c.rotation, 600, 400);
    EXPECT_EQ(r.left, c.want.left);
    EXPECT_EQ(r.top, c.want.top);
    EXPECT_EQ(r.right, c.want.right);
    EXPECT_EQ(r.bottom, c.want.bottom);
  }
}

TEST(FieldBlock, DroppedBoxesAreCentredOnThePointAndKeptInside) {
  struct Case {
    POINT at;
    int w, h;
    RECT want;
  };
  const Case cases[] = {
      {{300, 200}, 101, 51, {250, 175, 350, 225}},
      {{10, 10}, 101, 51, {0, 0, 100, 50}},
      {{595, 395}, 101, 51, {499, 349, 599, 399}},
  };
  for (const Case& c : cases) {
    const RECT r = fb::PlaceDropped(c.at, c.w, c.h, 600, 400);
    EXPECT_EQ(r.left, c.want.left);
    EXPECT_EQ(r.top, c.want.top);
    EXPECT_EQ(r.right, c.want.right);
    EXPECT_EQ(r.bottom, c.want.bottom);
  }
}

}  // namespace
