// Arguments, codes, sizes and threads of the entry points.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "modules/barcode/2DBarDll/QuickRespEnc/QuickRespEnc.h"
#include "modules/barcode/common/tests/ToGrey.h"

using namespace testsupport;

namespace {

using Bitmap = bartest::HeldBitmap;

Bitmap Encode(int& err, int moduleSize, unsigned level, int model, unsigned mode, int mask, const std::string& data) {
  return Bitmap(
      QrCode_Encode(&err, moduleSize, level, model, mode, unsigned(mask), data.data(), unsigned(data.size())));
}

}  // namespace

TEST(QrEntry, ArgumentCodes) {
  struct Case {
    int line;
    unsigned level;
    int model;
    unsigned mode;
    int mask;
    int err;
  };
  const Case cases[] = {
      {__LINE__, 0, 3, 0, -1, -3},  {__LINE__, 3, 2, 0, -1, -2}, {__LINE__, 4, 1, 0, -1, -1},
      {__LINE__, 0, 1, 6, -1, -4},  {__LINE__, 0, 1, 0, 9, -6},  {__LINE__, 0, 1, 0, -2, -6},
      {__LINE__, 0, -1, 0, -1, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    int err = 0;
    EXPECT_FALSE(Encode(err, 4, c.level, c.model, c.mode, c.mask, "123"));
    EXPECT_EQ(err, c.err);
  }
  int err = 0;
  EXPECT_FALSE(Encode(err, 0, 0, 1, 0, -1, "123"));
  EXPECT_EQ(err, -9);
}

TEST(QrEntry, SizesAndRequestedVersions) {
  int err = 1;
  Bitmap b = Encode(err, 4, 1, 1, 1, -1, "01234567");
  ASSERT_TRUE(b);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(b->Width(), 84);
  EXPECT_EQ(b->Height(), 84);
  EXPECT_TRUE(b->IsBlack(0, 0));  // finder corner, no quiet zone

  QRCode_SetVersionAndParams(1, 0);
  EXPECT_FALSE(Encode(err, 4, 0, 1, 3, -1, std::string(30, 'a')));  // needs version 2
  EXPECT_EQ(err, -8);
  QRCode_SetVersionAndParams(15, 0);
  EXPECT_FALSE(Encode(err, 4, 0, 2, 1, -1, "1"));  // Micro QR ends at M4
  EXPECT_EQ(err, -8);
  QRCode_SetVersionAndParams(41, 0);
  EXPECT_FALSE(Encode(err, 4, 0, 1, 1, -1, "1"));
  EXPECT_EQ(err, -8);
  QRCode_SetVersionAndParams(0x105, 0);  // the low 8 bits: version 5
  b = Encode(err, 1, 0, 1, 1, -1, "1");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->Width(), 37);
  QRCode_SetVersionAndParams(0, 0);
}

TEST(QrEntry, MasksThatLeaveAnUnreadableSymbolAreRefused) {
  // Unmasked symbols carry format information that names no mask (8) or the wrong one
  // (Micro QR 4 to 7): no reader reads them, so none is made.
  struct Case {
    int line;
    int model;
    int mask;
  };
  const Case cases[] = {{__LINE__, 0, 8}, {__LINE__, 1, 8}, {__LINE__, 2, 8}, {__LINE__, 2, 4},
                        {__LINE__, 2, 5}, {__LINE__, 2, 6}, {__LINE__, 2, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    int err = 0;
    EXPECT_FALSE(Encode(err, 1, 0, c.model, 1, c.mask, "12345"));
    EXPECT_EQ(err, -6);
  }
}

TEST(QrEntry, SplitDataIntoBlocks) {
  std::string text = "ABC123456789012345DEF";
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back('#');  // the byte after the data
  auto block = std::make_unique<tagQR_PARAMDATABLOCK>();
  block->model = 1;
  block->data = buffer.data();
  block->length = std::uint32_t(text.size());
  ASSERT_EQ(QrCode_SplitDataIntoBlocks(block.get()), 3);
  EXPECT_EQ(block->segments[0].mode, 1);
  EXPECT_EQ(block->segments[1].mode, 0);
  EXPECT_EQ(block->segments[1].length, 15u);
  EXPECT_EQ(block->segments[1].data, buffer.data() + 3);
  EXPECT_EQ(buffer[text.size()], 0);
  EXPECT_EQ(std::string(buffer.data(), text.size()), text);
  block->model = 3;
  EXPECT_EQ(QrCode_SplitDataIntoBlocks(block.get()), 0);
}

TEST(QrEntry, ThreadsEncodeAtOnce) {
  std::vector<std::thread> threads;
  std::vector<int> failures(6, 0);
  for (int t = 0; t < 6; ++t)
    threads.emplace_back([t, &failures] {
      const std::string data = "thread " + std::to_string(t) + std::string(std::size_t(t * 30), char('A' + t));
      int err = 0;
      Bitmap first = Encode(err, 2, unsigned(t % 4), 1, 0, -1, data);
      for (int i = 0; i < 20; ++i) {
        Bitmap b = Encode(err, 2, unsigned(t % 4), 1, 0, -1, data);
        if (!b || !first || b->Bits() != first->Bits()) ++failures[std::size_t(t)];
      }
      ZxingOptions o;
      o.formats = "QRCode";
      if (!first || ReadWithZxing(bartest::ToGrey(*first, 8), o).text != data) ++failures[std::size_t(t)];
    });
  for (auto& th : threads) th.join();
  for (int f : failures) EXPECT_EQ(f, 0);
}
