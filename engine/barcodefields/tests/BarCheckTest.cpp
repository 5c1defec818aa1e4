// Check digits of linear barcode fields against python-stdnum (GS1 modulo 10, Luhn) and
// libzint (Codabar modulo 16, MSI modulo 11), the length fix-up, the content check and the
// Code 128 command characters.
#include <gtest/gtest.h>

#include <zint.h>

#include "engine/label/barcode/BarCheck.h"
#include "engine/label/barcode/BarTypes.h"
#include "engine/barcodefields/tests/PythonOracle.h"
#include "engine/core/language/EngineTextIds.h"
#include "platform/text/Codepage.h"
#include "testsupport/zint/ZintReference.h"
#include "testsupport/TextConvert.h"

using namespace barcheck;
using namespace bartypes;

namespace {

using namespace testsupport::text;

// The digits of libzint's MSI symbol read back from its modules: start 110, a one bit 110,
// a zero bit 100, stop 1001.
std::string ZintMsi(const std::string& data, int option) {
  testsupport::ZintSymbol s = testsupport::EncodeWithZint({.symbology = BARCODE_MSI_PLESSEY, .option2 = option}, data);
  EXPECT_TRUE(s.Ok()) << s.error;
  if (s.rows.empty()) return "";
  const std::vector<bool>& m = s.rows[0];
  std::string out;
  std::size_t at = 3;
  while (at + 12 <= m.size() - 4) {
    int d = 0;
    for (int bit = 0; bit < 4; ++bit, at += 3) d = d * 2 + (m[at + 1] ? 1 : 0);
    out += char('0' + d);
  }
  return out;
}

// Codabar with its modulo-16 check character, as libzint shows it.
std::string ZintCodabar(const std::string& data) {
  testsupport::ZintSymbol s = testsupport::EncodeWithZint({.symbology = BARCODE_CODABAR, .option2 = 2}, data);
  EXPECT_TRUE(s.Ok()) << s.error;
  return s.text;
}

struct Case {
  int line;
  int barType;
  int options;
  const char* data;
  // What the oracle is asked: "ean:<digits>" GS1 check digit, "luhn:<digits>", "zint-msi:<option>",
  // "zint-codabar:<data>".
  std::string oracle;
  // The result with '?' standing for the oracle's check character(s).
  const char* expected;
};

}  // namespace

TEST(BarCheck, CheckDigitsAgainstOutsideOracles) {
  const Case cases[] = {
      {__LINE__, kEan8, 0, "1234567", "ean:1234567", "1234567?"},
      {__LINE__, kEan8, 0, "96385074", "ean:9638507", "9638507?"},
      {__LINE__, kEan13, 0, "400638133393", "ean:400638133393", "400638133393?"},
      {__LINE__, kUpcA, 0, "03600029145", "ean:03600029145", "03600029145?"},
      {__LINE__, kItf14, 0, "1540014128876", "ean:1540014128876", "1540014128876?"},
      {__LINE__, kItf14, 0, "15400141288760", "ean:1540014128876", "1540014128876?"},
      {__LINE__, kInterleaved25, 0, "12345670", "ean:1234567", "1234567?"},
      {__LINE__, kEan128, kOptSscc18, "0034012345678901234X", "ean:34012345678901234", "0034012345678901234?"},
      {__LINE__, kDataBar, 0, "0100614141999990", "ean:0061414199999", "010061414199999?"},
      {__LINE__, kDataBar, 0, "010061414199999", "", "010061414199999"},
      {__LINE__, kMsi, 0, "1234567", "luhn:123456", "123456?"},
      {__LINE__, kMsi, 0, "7", "luhn:7", "7?"},
      {__LINE__, kMsi, kOptMsiTwoChecks, "123456700", "zint-msi:2:1234567", "1234567??"},
      {__LINE__, kMsi, kOptMsiMod11, "12345", "zint-msi:3:1234", "1234?"},
      {__LINE__, kMsi, kOptMsiMod11 | kOptMsiTwoChecks, "12345600", "zint-msi:4:123456", "123456??"},
      {__LINE__, kCodabar, 0, "12345", "zint-codabar:A1234A", "1234?"},
      {__LINE__, kCodabar, 0, "A1234B", "zint-codabar:A123B", "A123?B"},
      {__LINE__, kCodabar, kOptCodabarAltCheck, "123450", "luhn:12345", "12345?"},
  };
  Context context;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string check;
    const std::string& o = c.oracle;
    if (o.starts_with("ean:")) {
      check = barcodetest::Python("import sys\nfrom stdnum import ean\nprint(ean.calc_check_digit(sys.argv[1]))",
                                  {o.substr(4)})[0];
    } else if (o.starts_with("luhn:")) {
      check = barcodetest::Python("import sys\nfrom stdnum import luhn\nprint(luhn.calc_check_digit(sys.argv[1]))",
                                  {o.substr(5)})[0];
    } else if (o.starts_with("zint-msi:")) {
      std::string digits = o.substr(11);
      check = ZintMsi(digits, o[9] - '0').substr(digits.size());
    } else if (o.starts_with("zint-codabar:")) {
      std::string data = o.substr(13), text = ZintCodabar(data);
      check = text.substr(text.size() - 2, 1);  // zint shows the check before the stop
    }
    std::string expected = c.expected;
    for (char ch : check) expected.replace(expected.find('?'), 1, 1, ch);
    std::u16string data = W(c.data);
    int error = -1;
    CalcCheckDigitsEx(c.barType, c.options, data, 301, &error, context);
    EXPECT_EQ(error, 0);
    if (c.barType == kEan8 || c.barType == kUpcA || c.barType == kItf14 || c.barType == kEan13) {
      // Data given without its check digit takes one through the fix-up.
      std::u16string fixed = W(c.data);
      if (fixed.size() == std::size_t(Find(c.barType)->fixedLength) - 1) {
        EXPECT_TRUE(FixupBarcodeCheckAndLg(fixed, 301, c.barType, 1, c.options, u"", context).ok());
        EXPECT_EQ(N(fixed), expected);
        continue;
      }
    }
    EXPECT_EQ(N(data), expected);
  }
}

TEST(BarCheck, AiCheckDigitsAreRecomputed) {
  Context context;
  // AIs 00, 01 and 02, FNC1 separated, through the barcode module and through the fix-up.
  std::u16string data =
      u"00003401234567890120"
      u"\u00AA"
      u"0100614141999999"
      u"\u00AA"
      u"0200614141999999";
  std::u16string viaFixup = data;
  CalcCheckDigitsEx(kEan128, 0, data, 301, nullptr, context);
  ASSERT_TRUE(FixupBarcodeCheckAndLg(viaFixup, 301, kEan128, 1, kOptApplicationId, u"", context).ok());
  EXPECT_EQ(N(data), N(viaFixup));
  auto checks =
      barcodetest::Python("import sys\nfrom stdnum import ean\nfor a in sys.argv[1:]: print(ean.calc_check_digit(a))",
                          {"00340123456789012", "0061414199999", "0061414199999"});
  ASSERT_EQ(checks.size(), 3u);
  ASSERT_EQ(data.size(), 54u);
  EXPECT_EQ(std::string(1, char(data[19])), checks[0]);
  EXPECT_EQ(std::string(1, char(data[36])), checks[1]);
  EXPECT_EQ(std::string(1, char(data[53])), checks[2]);
}

TEST(BarCheck, WrongLengthIsRefusedNotCutOrPadded) {
  struct Row {
    int barType;
    const char* data;
  };
  const Row rows[] = {{kEan13, "123"},  {kEan8, "123456789"},   {kUpcA, "1234567890123"}, {kItf14, "123456789012345"},
                      {kUpcE, "12345"}, {kEan13, "12345678901"}};
  Context context;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.data);
    std::u16string data = W(r.data);
    Result result = FixupBarcodeCheckAndLg(data, 301, r.barType, 1, 0, u"", context);
    EXPECT_EQ(result.fault, Fault::kWrongLength);
    EXPECT_EQ(N(data), r.data) << "left as it was";
  }
  // A mask of the field's own may pad other symbologies.
  std::u16string code39 = u"12";
  EXPECT_TRUE(FixupBarcodeCheckAndLg(code39, 301, kCode39, 0, 0, u"^^^^", context).ok());
  EXPECT_EQ(code39, u"1200");
}

TEST(BarCheck, ContentASymbologyCannotCarryIsRefused) {
  struct Row {
    int barType;
    std::u16string data;
    Fault fault;
  };
  const Row rows[] = {
      {kCode128, u"AB\u03A9C", Fault::kOutsideCodePage},
      {kCode39, u"AB\u20ACC", Fault::kNotEncodable},  // in the code page, not in Code 39
      {kEan13, u"12345678901AB", Fault::kNotEncodable},
      {kInterleaved25, u"12A4", Fault::kNotEncodable},
      {kPharmacode, u"1234", Fault::kNoModule},
  };
  Context context;
  for (const Row& r : rows) {
    SCOPED_TRACE(N(r.data));
    std::u16string data = r.data;
    Result result = FixupBarcodeCheckAndLg(data, 301, r.barType, 0, 0, u"", context);
    EXPECT_EQ(result.fault, r.fault);
    EXPECT_EQ(data, r.data) << "never stored as other bytes or dropped";
  }
  EXPECT_EQ(LabelCheckOKbarcodeContent(kCode128, u"AB\u03A9C", 0, context).position, 2);
  EXPECT_TRUE(LabelCheckOKbarcodeContent(kCode128, u"Gr\u00FC\u00DFe", 0, context).ok()) << "Latin-1 fits";
}

TEST(BarCheck, MsiCheckDigitThatCannotBeMadeFailsTheField) {
  // "12" under IBM modulo 11 leaves a remainder whose check value would be 10.
  int reported = 0;
  Context context;
  context.report = [&](int text) { reported = text; };
  std::string data;
  for (const char* candidate : {"10", "20", "30", "40", "50", "60", "70", "80", "90", "100", "190", "280"}) {
    std::u16string d = W(candidate);
    int error = 0;
    CalcCheckDigitsEx(kMsi, kOptMsiMod11, d, 301, &error, context);
    if (error) {
      data = candidate;
      break;
    }
  }
  ASSERT_FALSE(data.empty()) << "some data has no modulo-11 digit";
  EXPECT_EQ(reported, engtext::IDS_ERRMODULUS11);
  std::u16string fixed = W(data);
  EXPECT_EQ(FixupBarcodeCheckAndLg(fixed, 301, kMsi, 1, kOptMsiMod11, u"", context).fault, Fault::kNoCheckDigit);
  EXPECT_EQ(fixed, W(data));
  // With the error option on, the remainder 10 gives the digit 1.
  std::u16string withOne = W(data);
  int error = 0;
  CalcCheckDigitsEx(kMsi, kOptMsiMod11 | kOptMsiMod11ErrOn, withOne, 301, &error, context);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(withOne.back(), u'1');
}

TEST(BarCheck, WhichTypesTakeCheckDigits) {
  Context none;
  EXPECT_FALSE(IsCheckDigit(kCode128, 1, none));
  EXPECT_FALSE(IsCheckDigit(kUpcE, 1, none));
  EXPECT_FALSE(IsCheckDigit(kEan13, 0, none));
  EXPECT_TRUE(IsCheckDigit(kCode39, 1, none));
  EXPECT_FALSE(IsCheckDigit(kReserved, 1, none)) << "no host: no";
  Context host;
  host.reservedTakesCheck = [] { return true; };
  EXPECT_TRUE(IsCheckDigit(kReserved, 1, host));
  EXPECT_EQ(FamilyOf(kItf14, 0), 2);
  EXPECT_EQ(FamilyOf(kItf14, 0x2000), 18);
  EXPECT_EQ(FamilyOf(kAiEan128, 0), 12);
}

TEST(BarCheck, CodabarNormalisation) {
  EXPECT_EQ(NormalizeCodabarData(u"12345"), u"A12345A");
  EXPECT_EQ(NormalizeCodabarData(u"b123c"), u"b123c");
  EXPECT_EQ(NormalizeCodabarData(u"B123"), u"B123A");
  std::u16string onlyStop = u"B";
  CalcCheckDigitsEx(kCodabar, 0, onlyStop, 301, nullptr, Context{});
  EXPECT_EQ(onlyStop, u"B");
}

TEST(BarCheck, Code128CommandCharacters) {
  EXPECT_EQ(RemoveCode128FncCodes(u"A\u00BC\u00AAB\u00AAC"), u"A\u00AABC");
  EXPECT_EQ(RemoveCode128FncCodes(u"\u00AD\u00B3\u00B8x\u00B9\u00BB"), u"\u00AD\u00B3\u00B8x");
  EXPECT_EQ(RemoveCode128FncCodes(u"\u00AB\u00AC\u00AE\u00B2\u00BC"), u"");
}
