// Bar types, masks, the mother-field search, AI check digits (checked with python-stdnum)
// and Base64 (checked with Python's base64).
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "engine/label/barcode/BarTypes.h"
#include "engine/label/barcode/BarUtils.h"
#include "engine/core/util/EngineText.h"
#include "engine/label/tests/LabelTestBase.h"
#include "platform/text/Codepage.h"
#include "engine/barcodefields/tests/PythonOracle.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TextConvert.h"

namespace {

using namespace testsupport::text;

using barcodetest::Python;

// Barcode field with a symbology fixed at construction, so a test can place any type under any
// name in a label. The name is set in the constructor body because the base constructor takes only
// the label and the field type.
class TestBarField : public testsupport::TestFieldBase {
 public:
  TestBarField(CLabel* label, int type, WORD barType, const char16_t* name)
      : TestFieldBase(label, type), barType_(barType) {
    SetFieldName(name);
  }
  CField* CloneField(CLabel*) override { return nullptr; }
  int FieldHasVariableFilePart() override { return 0; }
  WORD GetBarType() override { return barType_; }

 private:
  WORD barType_;
};

}  // namespace

TEST(BarTypes, TheTableHoldsEveryTypeOnce) {
  // Counting up from kFirst makes a gap, a duplicate or a swapped entry fail where it occurs; the
  // comparison with kLast + 1 after the loop catches a table that stops early.
  int expected = bartypes::kFirst;
  for (const bartypes::BarType& t : bartypes::All()) {
    SCOPED_TRACE(t.code);
    EXPECT_EQ(t.code, expected++);
    EXPECT_EQ(t.letter, static_cast<char>(t.code));
    // Compares addresses, so Find has to return the table's own entry and not a copy. The loop
    // variable must stay a reference for this to hold.
    EXPECT_EQ(bartypes::Find(t.code), &t);
    EXPECT_EQ(t.family, ovn::GetBarcodeFamily(t.letter)) << "the engine's family of the letter";
    EXPECT_EQ(t.property, t.code == bartypes::kReserved ? 0 : t.code - 99);
    // With options 0 the mask has one character per position, so its size is the fixed length, and
    // a type with an empty mask must have fixedLength 0.
    EXPECT_EQ(static_cast<int>(CBarUtils::GetBarFormatString(t.code, 0).size()), t.fixedLength);
  }
  EXPECT_EQ(expected, bartypes::kLast + 1);
  EXPECT_EQ(bartypes::Find(99), nullptr);
  EXPECT_EQ(bartypes::Find(125), nullptr);
}

// A type with a mask has the mask's length whatever the data: EAN-13 with "123" still gives 13.
// With an empty mask the data's own length counts, as for "abcd" under the unknown type 42, which
// gives 4. For kDataBar the options decide: 4 gives 16 positions, while 5 and 6 | 8 give none.
TEST(BarUtils, MasksAndFixedLengths) {
  struct Case {
    int type, options;
    const char16_t* data;
    const char16_t* mask;
    int length;
  } cases[] = {
      {bartypes::kCode128, 0, u"ABC", u"", 3},
      {bartypes::kEan13, 0, u"123", u"^^^^^^^^^^^^^", 13},
      {bartypes::kUpcE, 0, u"", u"^^^^^^^", 7},
      {bartypes::kDataBar, 4, u"1", u"^^^^^^^^^^^^^^^^", 16},
      {bartypes::kDataBar, 5, u"0123", u"", 4},
      {bartypes::kDataBar, 6 | 8, u"01", u"", 2},
      {bartypes::kItf14, 0, u"1", u"^^^^^^^^^^^^^^", 14},
      {bartypes::kReserved, 0, u"xy", u"", 2},
      {42, 0, u"abcd", u"", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << N(c.data));
    EXPECT_EQ(N(CBarUtils::GetBarFormatString(c.type, c.options)), N(c.mask));
    EXPECT_EQ(CBarUtils::GetFixedBarcodeLength(c.type, c.data, c.options), c.length);
  }
}

TEST(BarUtils, MotherFieldSearchSkipsOtherSymbologiesOfTheName) {
  labeltest::LabelFixture fx;
  CLabel& label = *fx.label;
  label.AddFieldEx(new TestBarField(&label, kFieldBarcode, bartypes::kCode128, u"Main"), 0, 0);
  label.AddFieldEx(new TestBarField(&label, kFieldBarcode, bartypes::kEan13, u"main"), 0, 0);
  fx.Text(u"Main");
  label.AddFieldEx(new TestBarField(&label, kFieldAutonumBarcode, bartypes::kUpcA, u"Main"), 0, 0);
  label.AddFieldEx(new TestBarField(&label, kFieldBarcode, bartypes::kEan8, u"Other"), 0, 0);
  // The search returns an index, so the list is put in list order first and the indices follow the
  // order of adding, 0 to 4. "Main" then gives 3, because the Code 128 field of that name at 0 is
  // passed over and "main" at 1 differs in case.
  label.FieldList().SetFieldTableSortOrder(CFieldList::kListOrder);
  label.FieldList().UpdateInternalFieldList(CFieldList::kListOrder);
  CBarUtils& utils = label.BarUtils();
  EXPECT_EQ(utils.LookForMotherAddonField(u"Main"), 3);
  EXPECT_EQ(utils.LookForMotherAddonField(u"main"), 1);
  EXPECT_EQ(utils.LookForMotherAddonField(u"Other"), 4);
  EXPECT_EQ(utils.LookForMotherAddonField(u"None"), -1);
  // Without a label there are no fields to search, and the result is the same -1 as for an unknown
  // name.
  CBarUtils alone(nullptr, nullptr);
  EXPECT_EQ(alone.LookForMotherAddonField(u"Main"), -1);
}

TEST(BarUtils, AiSearchWalksTheFields) {
  // The literal is split after \xAA because a hex escape takes in every hex digit that follows it.
  // The lot number of AI 10 has no fixed length and ends at the 0xAA separator at offset 6, so the
  // real AI 01 starts at 7. The "00" near the end is data of AI 01 too, so the search for it finds
  // nothing.
  const char* data =
      "10AB01\xAA"
      "0109501101530003";
  const char* hit = CBarUtils::SearchForEanAi(data, "01");
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit - data, 7) << "the 01 inside the lot number is data, not an AI";
  EXPECT_EQ(CBarUtils::SearchForEanAi(data, "00"), nullptr);
  std::u16string wide = u"10AB01\u00aa0109501101530003";
  const char16_t* wideHit = CBarUtils::wSearchForEanAi(wide.c_str(), u"01");
  ASSERT_NE(wideHit, nullptr);
  EXPECT_EQ(wideHit - wide.c_str(), 7);
  EXPECT_EQ(CBarUtils::GetAiDataLength(u"00"), 18);
  EXPECT_EQ(CBarUtils::GetAiDataLength(u"01"), 14);
  // An incomplete AI and an unknown one both give length 0.
  EXPECT_EQ(CBarUtils::GetAiDataLength(u"0"), 0);
  EXPECT_EQ(CBarUtils::GetAiDataLength(u"999999"), 0);
}

TEST(BarUtils, AiCheckDigitsAreCorrectedAndPythonStdnumAgrees) {
  struct Case {
    int line;
    const char16_t* data;
    const char* display;  // the corrected data with its AIs in parentheses, for stdnum; null: no change
    // 1 also stands for data that needed no correction. 0 means refused, and then the whole text
    // stays as it was, even when an earlier AI was in order, as in the last case.
    int result;
  } cases[] = {
      {__LINE__, u"00123456789012345670", "(00)123456789012345675", 1},
      {__LINE__, u"00123456789012345675", "(00)123456789012345675", 1},
      {__LINE__, u"0109501101530009", "(01)09501101530003", 1},
      {__LINE__,
       u"\u00aa0209501101530001"
       u"10ABC123",
       "(02)09501101530003(10)ABC123", 1},
      {__LINE__,
       u"10LOT7\u00aa"
       u"00"
       u"35401234000000000"
       u"1"
       u"0109501101530000"
       u"17251231",
       "(10)LOT7(00)354012340000000006(01)09501101530003(17)251231", 1},
      {__LINE__, u"1012345678901234567", nullptr, 1},
      {__LINE__,
       u"17251231"
       u"21ABC",
       nullptr, 1},
      {__LINE__, u"00123", nullptr, 0},
      {__LINE__,
       u"0109501101530003"
       u"001234",
       nullptr, 0},
  };
  std::vector<std::string> displays;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::u16string before = c.data;
    // The correction works in place, so it gets a writable copy. The extra element is the
    // terminating zero, and the size passed on includes it.
    std::vector<char16_t> buffer(before.begin(), before.end());
    buffer.resize(before.size() + 1);
    EXPECT_EQ(CBarUtils::FixupEanAiCheckDigits(buffer.data(), static_cast<int>(buffer.size())), c.result);
    std::u16string after = buffer.data();
    if (!c.display) {
      EXPECT_EQ(N(after), N(before)) << "unchanged";
      continue;
    }
    std::string display = c.display, plain;
    for (char ch : display)
      if (ch != '(' && ch != ')') plain += ch;
    // N gives UTF-8, where the separator U+00AA becomes the two bytes C2 AA. Both are removed
    // because the display form has no separators; the rest is ASCII and loses nothing.
    std::string got = N(after);
    got.erase(std::remove(got.begin(), got.end(), '\xC2'), got.end());  // FNC1 as UTF-8 lead byte
    got.erase(std::remove(got.begin(), got.end(), '\xAA'), got.end());
    EXPECT_EQ(got, plain);
    displays.push_back(display);
  }
  // The script prints one line per argument, in order, so answers and displays share their
  // indices. An exception prints its type name, which then shows up in the failed comparison.
  auto answers = Python(
      "import sys\nfrom stdnum import gs1_128\nfor a in sys.argv[1:]:\n"
      "    try:\n        gs1_128.validate(a); print('valid')\n"
      "    except Exception as e:\n        print('invalid', type(e).__name__)\n",
      displays);
  ASSERT_EQ(answers.size(), displays.size());
  for (std::size_t i = 0; i < answers.size(); ++i) EXPECT_EQ(answers[i], "valid") << displays[i];

  char16_t tight[] = u"00123456789012345670";
  EXPECT_EQ(CBarUtils::FixupEanAiCheckDigits(tight, 20), 0) << "no room for the terminator: the data is refused";
  EXPECT_EQ(N(tight), "00123456789012345670");
}

TEST(BarUtils, ParenthesesAreStrippedInPlace) {
  // Source and destination may be the same buffer. Every parenthesis goes, including those around
  // 110 in the middle of the data and the doubled ones below.
  char16_t wide[] = u"(01)0950(110)153";
  CBarUtils::StripAIfromData(wide, wide);
  EXPECT_EQ(N(wide), "010950110153");
  char narrow[] = "((00))1";
  char out[16];
  CBarUtils::StripAIfromDataA(out, narrow);
  EXPECT_STREQ(out, "001");
}

TEST(BarUtils, Base64AgreesWithPython) {
  // Lengths 0 to 6 cover each remainder modulo 3 and so each amount of padding; the 256-byte input
  // adds every byte value.
  std::vector<std::string> inputs = {"", "f", "fo", "foo", "foob", "fooba", "foobar"};
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(255 - i);
  inputs.push_back(all);
  // The bytes travel as hex because a zero byte would end a command-line argument. An empty input
  // is sent as "-", which the script turns back into no bytes.
  std::vector<std::string> hex;
  for (const auto& in : inputs) {
    std::string h;
    // The bytes are read as unsigned, since a negative char would be widened and print more than
    // two digits.
    for (unsigned char b : in) {
      char buf[3];
      std::snprintf(buf, sizeof buf, "%02x", b);
      h += buf;
    }
    hex.push_back(h.empty() ? "-" : h);
  }
  auto answers = Python(
      "import sys, base64\nfor a in sys.argv[1:]:\n"
      "    print(base64.b64encode(b'' if a == '-' else bytes.fromhex(a)).decode())\n",
      hex);
  ASSERT_EQ(answers.size(), inputs.size());
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(inputs[i].data());
    // Every started group of three bytes gives four characters: 4 bytes make (4 + 2) / 3 * 4 = 8.
    // The terminator is not counted, so a buffer of this size is refused and one more element is
    // enough.
    std::size_t exact = (inputs[i].size() + 2) / 3 * 4;
    std::vector<char> out(exact + 1, '#');
    EXPECT_EQ(CBarUtils::Base64Encode(bytes, inputs[i].size(), out.data(), exact), 0) << "no room for the end";
    EXPECT_EQ(out[0], '#') << "nothing written when refused";
    ASSERT_EQ(CBarUtils::Base64Encode(bytes, inputs[i].size(), out.data(), exact + 1), 1);
    EXPECT_EQ(std::string(out.data()), answers[i]) << i;
  }
  // Fixed results that need no Python: three, two and one input bytes end in no, one and two
  // padding signs.
  char out[8];
  ASSERT_EQ(CBarUtils::Base64Encode(reinterpret_cast<const unsigned char*>("abc"), 3, out, sizeof out), 1);
  EXPECT_STREQ(out, "YWJj");
  ASSERT_EQ(CBarUtils::Base64Encode(reinterpret_cast<const unsigned char*>("ab"), 2, out, sizeof out), 1);
  EXPECT_STREQ(out, "YWI=");
  ASSERT_EQ(CBarUtils::Base64Encode(reinterpret_cast<const unsigned char*>("a"), 1, out, sizeof out), 1);
  EXPECT_STREQ(out, "YQ==");
}
