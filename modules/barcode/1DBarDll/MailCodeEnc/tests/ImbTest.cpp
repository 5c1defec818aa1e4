// Intelligent Mail: the published worked examples, libzint's bars, the character tables,
// the checks and the session.
#include <gtest/gtest.h>

#include <zint.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "modules/barcode/1DBarDll/MailCodeEnc/ImbTables.h"
#include "modules/barcode/1DBarDll/MailCodeEnc/MailCodeEnc.h"
#include "modules/barcode/common/tests/ToGrey.h"
#include "platform/module/EntryGuard.h"
#include "platform/trace/Trace.h"
#include "testsupport/zint/ZintReference.h"

namespace {

std::string WithoutBlanks(const char* s) {
  std::string out;
  for (; *s; ++s)
    if (*s != ' ') out += *s;
  return out;
}

using testsupport::ImbBarLetters;

struct Session {
  ImbSession* s = IMB_InitSession();
  ~Session() { IMB_ExitSession(s); }
};

}  // namespace

TEST(Imb, PublishedExamplesAndLibzint) {
  struct Case {
    std::string tracking, routing, bars;  // bars: USPS-B-3200's worked examples
  };
  const Case cases[] = {
      {"01234567094987654321", "", "ATTFATTDTTADTAATTDTDTATTDAFDDFADFDFTFFFFFTATFAAAATDFFTDAADFTFDTDT"},
      {"01234567094987654321", "01234", "DTTAFADDTTFTDTFTFDTDDADADAFADFATDDFTAAAFDTTADFAAATDFDTDFADDDTDFFT"},
      {"01234567094987654321", "012345678", "ADFTTAFDTTTTFATTADTAAATFTFTATDAAAFDDADATATDTDTTDFDTDATADADTDFFTFA"},
      {"01234567094987654321", "01234567891", "AADTFFDFTDADTAADAATFDTDDAAADDTDTTDAFADADDDTFFFDDTTTADFAAADFTDAADA"},
  };
  Session s;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.routing);
    const std::string text = c.tracking + c.routing;
    const char* bars = IMB_mailBarcode(s.s, text.c_str());
    ASSERT_EQ(IMB_getErrorCode(s.s), 0);
    EXPECT_EQ(WithoutBlanks(bars), c.bars);
    EXPECT_EQ(ImbBarLetters(c.tracking, c.routing), c.bars);
  }
  const char* bars = IMB_mailBarcode(s.s, "0123456709498765432101234567891");
  EXPECT_EQ(std::string(bars).substr(0, 12), "AADTF FDFTD ");
  EXPECT_EQ(std::string(bars).size(), 78u);
  // More tracking codes against libzint.
  for (const char* t : {"00000000000000000000", "54999999999999999999", "40123456789012345678"}) {
    SCOPED_TRACE(t);
    for (const std::string routing : {"", "99999", "999999999", "99999999999"}) {
      const std::string text = t + routing;
      EXPECT_EQ(WithoutBlanks(IMB_mailBarcode(s.s, text.c_str())), ImbBarLetters(t, routing));
    }
  }
}

TEST(Imb, CharacterTablesByTheRule) {
  std::array<std::uint16_t, 1287> five{};
  std::array<std::uint16_t, 78> two{};
  ASSERT_TRUE(imb::BuildCharacterTable(5, five));
  ASSERT_TRUE(imb::BuildCharacterTable(2, two));
  EXPECT_EQ(five[0], 0x001F);
  EXPECT_EQ(five[1], 0x1F00);
  EXPECT_EQ(five[1286], 0x01F0);
  EXPECT_EQ(two[0], 0x0003);
  EXPECT_EQ(two[1], 0x1800);
  EXPECT_EQ(two[77], 0x00A0);
}

TEST(Imb, Checks) {
  Session s;
  struct Case {
    int line;
    std::string text;
    int result, error;
  };
  const Case cases[] = {
      {__LINE__, "0123456709498765432101234567891", 1, 0},
      {__LINE__, "0523456709498765432101234567891", 0, 2},
      {__LINE__, "6123456709498765432101234567891", 0, 3},
      {__LINE__, "01234567094987654321012345678A1", 0, 1},
      {__LINE__, "0", 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(IMB_bCheck(s.s, c.text.c_str()), c.result);
    EXPECT_EQ(IMB_getErrorCode(s.s), c.error);
  }
  for (int length : {20, 25, 29, 31}) {
    IMB_codeWords(s.s, std::string(std::size_t(length), '1').c_str());
    EXPECT_EQ(IMB_getErrorCode(s.s), 0) << length;
  }
  for (int length : {21, 24, 30, 32}) {
    IMB_codeWords(s.s, std::string(std::size_t(length), '1').c_str());
    EXPECT_EQ(IMB_getErrorCode(s.s), 6) << length;
  }
  // The conversions check too: a letter stops them with error 1.
  IMB_binaryCode(s.s, "0123456709498765432A");
  EXPECT_EQ(IMB_getErrorCode(s.s), 1);
}

TEST(Imb, BitmapAndSession) {
  Session s;
  HBITMAP h = IMB_encode(s.s, "01234567094987654321");
  ASSERT_TRUE(h);
  ovnbar::MonoBitmap b = ovnbar::FromGdiBitmap(h);  // the session keeps the bitmap
  EXPECT_EQ(b.Width(), 650);
  EXPECT_EQ(b.Height(), 30);
  // The first bar is 'A': rows 0-19 black, 20-29 white; the gap after it white.
  EXPECT_TRUE(b.IsBlack(0, 0));
  EXPECT_TRUE(b.IsBlack(4, 19));
  EXPECT_FALSE(b.IsBlack(0, 20));
  EXPECT_FALSE(b.IsBlack(5, 5));
  // After an error there is no bitmap, not the previous one.
  EXPECT_FALSE(IMB_encode(s.s, "05634567094987654321"));
  EXPECT_EQ(IMB_getErrorCode(s.s), 2);
  IMB_SetModuleSizes(s.s, 2, 4, 1);
  h = IMB_encode(s.s, "01234567094987654321");
  ASSERT_TRUE(h);
  b = ovnbar::FromGdiBitmap(h);
  EXPECT_EQ(b.Width(), 195);
  EXPECT_EQ(b.Height(), 12);
  EXPECT_EQ(IMB_ExitSession(nullptr), 9);
  EXPECT_EQ(IMB_getErrorCode(nullptr), 0);
  EXPECT_EQ(IMB_bCheck(nullptr, "1"), 0);
  EXPECT_FALSE(IMB_encode(nullptr, "1"));
}

// A failure inside any entry point answers that entry's failure value; the session lives on.
TEST(Imb, AFailureInsideAnEntryPointIsItsFailureAnswer) {
  Session s;
  ASSERT_TRUE(IMB_encode(s.s, "01234567094987654321"));
  const char* text = "01234567094987654321";
  const struct {
    const char* entry;
    std::function<bool()> failed;
  } cases[] = {
      {"IMB_InitSession", [] { return IMB_InitSession() == nullptr; }},
      {"IMB_ExitSession", [&] { return IMB_ExitSession(s.s) == 9; }},
      {"IMB_SetModuleSizes",
       [&] {
         IMB_SetModuleSizes(s.s, 1, 1, 1);
         return s.s->barWidth == 5 && s.s->heightUnit == 10 && s.s->gap == 5;
       }},
      {"IMB_bCheck", [&] { return IMB_bCheck(s.s, text) == 0; }},
      {"IMB_binaryCode", [&] { return IMB_binaryCode(s.s, text) == nullptr; }},
      {"IMB_codeWords", [&] { return IMB_codeWords(s.s, text) == nullptr; }},
      {"IMB_mailBarcode", [&] { return IMB_mailBarcode(s.s, text) == nullptr; }},
      {"IMB_encode", [&] { return IMB_encode(s.s, text) == nullptr; }},
      {"IMB_getErrorCode", [&] { return IMB_getErrorCode(s.s) == 0; }},
  };
  std::vector<std::string> lines;
  plat::SetTraceSink([&](std::string_view l) { lines.emplace_back(l); });
  plat::SetEntryFaultForTest([](std::string_view module, std::string_view) {
    if (module == "MailCodeEnc") throw std::runtime_error("injected");
  });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    lines.clear();
    EXPECT_TRUE(c.failed());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(std::string(c.entry) + " failed: injected"), std::string::npos) << lines[0];
  }
  plat::SetEntryFaultForTest(nullptr);
  plat::SetTraceSink({});
  EXPECT_TRUE(IMB_encode(s.s, text));
  EXPECT_EQ(IMB_getErrorCode(s.s), 0);
}
