// The driver's extra data as the first block of the field text, in hex and reference form,
// alone and through a SQLite label file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/sql/tests/SqlTestSupport.h"
#include "engine/label/files/DbFileIO.h"
#include "engine/label/tests/LabelTestBase.h"

namespace {

// A driver with extra data of its own: answers its size, fills a buffer with it and
// records what it is given back.
class ExtraDriver : public testsupport::TestDriver {
 public:
  int PrinterFunction(char16_t* buffer, int subCode, std::intptr_t parameter) override {
    auto* bytes = reinterpret_cast<unsigned char*>(buffer);
    switch (subCode) {
      case subcode::ExtraDataSize:
        return int(data.size());
      case subcode::ExtraDataSave:
        if (bytes && parameter == std::intptr_t(data.size())) std::memcpy(bytes, data.data(), data.size());
        return 1;
      case subcode::ExtraLabelData:
        loaded.assign(bytes, bytes + parameter);
        ++loads;
        return 1;
      default:
        return testsupport::TestDriver::PrinterFunction(buffer, subCode, parameter);
    }
  }
  std::vector<unsigned char> data, loaded;
  int loads = 0;
};

struct Fixture {
  explicit Fixture(std::vector<unsigned char> bytes) {
    driver.data = std::move(bytes);
    fix.label->SetDriver(&driver);
  }
  CLabel& Label() { return *fix.label; }
  ExtraDriver driver;
  labeltest::LabelFixture fix;
};

const std::vector<unsigned char> kBytes = {0x00, 0xab, 0x10, 0xff, 0x7f};

std::size_t CountFields(CLabel& label) { return label.FieldList().GetCount(); }

}  // namespace

TEST(LabelExtraData, HexBlockComesFirstAndGoesBackToADriverOfTheSameSize) {
  Fixture a(kBytes);
  a.fix.Text(u"T");
  const std::string text = a.Label().LabelFieldsText(2, 1);
  EXPECT_EQ(text.find("  FIELD(EXTRADATA)\r\n  {\r\n    BITS=00ab10ff7f\r\n  }\r\n  FIELD(TEXT)\r\n"), 0u);

  Fixture same(std::vector<unsigned char>(5, 0));
  same.Label().StringToLabelFields(text.c_str());
  EXPECT_EQ(same.driver.loaded, kBytes);
  EXPECT_EQ(CountFields(same.Label()), 1u);  // the text field only

  Fixture other(std::vector<unsigned char>(4, 0));
  other.Label().StringToLabelFields(text.c_str());
  EXPECT_EQ(other.driver.loads, 0);

  Fixture none({});
  EXPECT_EQ(none.Label().LabelFieldsText(2, 1), "");
  EXPECT_EQ(none.Label().LabelFieldsToString(2, 1), nullptr);
}

TEST(LabelExtraData, ReferenceFormIsTakenOnlyFromTextOfThisProcess) {
  Fixture a(kBytes);
  const std::string text = a.Label().LabelFieldsText(2, 0);
  ASSERT_EQ(text.find("  FIELD(EXTRADATA)\r\n  {\r\n    BITS=<EXTRADATA,5,"), 0u);

  Fixture b(std::vector<unsigned char>(5, 0));
  b.Label().StringToLabelFields(text.c_str());  // outside text: refused
  EXPECT_EQ(b.driver.loads, 0);
  b.Label().StringToLabelFields(text.c_str(), 1);
  EXPECT_EQ(b.driver.loaded, kBytes);
  b.Label().StringToLabelFields(text.c_str(), 1);  // the block was taken and freed
  EXPECT_EQ(b.driver.loads, 1);
  EXPECT_EQ(CountFields(b.Label()), 0u);
}

TEST(LabelExtraData, BlockReaderStopsAtItsEnd) {
  Fixture f(std::vector<unsigned char>(2, 0));
  struct Case {
    const char* text;
    std::vector<unsigned char> loaded;
  } cases[] = {
      {"FIELD(extradata)\r\n{\r\n  bits = 0A0b\r\n}\r\n", {0x0a, 0x0b}},
      {"FIELD(EXTRADATA)\r\n{\r\nOTHER=1\r\nBITS=zz1\r\n}\r\n", {}},  // 1 byte: not the driver's size
      {"FIELD(EXTRADATA)\r\n{\r\n}\r\nBITS=0102\r\n", {}},
      // Malformed hex reaches the driver as nothing, not as guessed bytes.
      {"FIELD(EXTRADATA)\r\n{\r\nBITS=4G0b\r\n}\r\n", {}},
      // No closing brace: the next field's bytes are not taken.
      {"FIELD(EXTRADATA)\r\n{\r\nFIELD(GRAPHIC)\r\n{\r\nBITS=0102\r\n}\r\n", {}},
      {"FIELD(EXTRADATA)\r\n{\r\nBITS=<EXTRADATA,2,00000001>\r\n}\r\n", {}},
  };
  for (const Case& c : cases) {
    f.driver.loaded.clear();
    f.Label().StringToLabelFields(c.text);
    EXPECT_EQ(f.driver.loaded, c.loaded) << c.text;
  }
}

TEST(LabelExtraData, HexDigitsToBytes) {
  struct Case {
    const char* hex;
    std::vector<unsigned char> bytes;
  } cases[] = {{"0aFf", {0x0a, 0xff}}, {"4A6f", {0x4a, 0x6f}}, {"0a1", {0x0a}}, {"4G", {}},
               {"zz1", {}},           {"9g7", {}},                {"", {}},          {"a", {}}};
  for (const Case& c : cases) {
    plat::HGLOBAL block = CLabel::FastHexStringToBinaryData(c.hex, std::strlen(c.hex));
    if (c.bytes.empty()) {
      EXPECT_EQ(block, nullptr) << c.hex;
      continue;
    }
    ASSERT_NE(block, nullptr) << c.hex;
    ASSERT_EQ(plat::GlobalSize(block), c.bytes.size());
    auto* p = static_cast<const unsigned char*>(plat::GlobalLock(block));
    EXPECT_EQ(std::vector<unsigned char>(p, p + c.bytes.size()), c.bytes) << c.hex;
    plat::GlobalUnlock(block);
    plat::GlobalFree(block);
  }
  EXPECT_EQ(CLabel::char2int('B'), 11);
  EXPECT_EQ(CLabel::char2int('x'), 0);
}

TEST(LabelExtraData, StoredInALabelFileAndHandedBackOnReading) {
  sqltest::BoundEngine engine;
  ASSERT_TRUE(engine.bound());
  testsupport::TempFolder dir;
  std::vector<unsigned char> bytes(3000);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 13 + 5);
  Fixture a(bytes);
  a.fix.Text(u"T");
  const std::string fields = a.Label().LabelFieldsText(2, 0);
  const std::string format =
      "LABELFILE\r\n{\r\n  LABELFORMAT\r\n  {\r\n    PRINTERNAME=\"P\"\r\n    WIDTH=800\r\n"
      "    HEIGHT=600\r\n  }\r\n";

  auto path = dir / "extra.lbld";
  CDbFileIO io(nullptr, engine.get(), u"1.01", u"0.1", u"Qx7tRw2nBv", 0);
  ASSERT_EQ(io.CreateEmptyLabelFile(sqltest::W(path).c_str()), 1);
  ASSERT_EQ(io.OpenLabelFile(sqltest::W(path).c_str(), 0, 0), 1);
  ASSERT_EQ(io.SaveLabel(0, format.c_str(), fields.c_str(), 0), 1);
  std::string hexImage, blockImage;
  ASSERT_TRUE(io.GetTextLabelImage(0, 1, hexImage));
  ASSERT_TRUE(io.GetTextLabelImage(0, 0, blockImage));
  io.CloseLabelFile();

  Fixture fromHex(std::vector<unsigned char>(bytes.size(), 0));
  fromHex.Label().StringToLabelFields(hexImage.c_str());
  EXPECT_EQ(fromHex.driver.loaded, bytes);
  EXPECT_EQ(CountFields(fromHex.Label()), 1u);

  Fixture fromBlock(std::vector<unsigned char>(bytes.size(), 0));
  fromBlock.Label().StringToLabelFields(blockImage.c_str(), 1);
  EXPECT_EQ(fromBlock.driver.loaded, bytes);
}
