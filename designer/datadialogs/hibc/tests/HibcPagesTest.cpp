// The HIBC composer's model without widgets: composing each structure (check characters
// against libzint's HIBC symbols and ITF-14), the formats, the stored-text check, the
// split back into the pages, the offers per caller and the typing filters.
#include <gtest/gtest.h>

#include <set>

#include "designer/datadialogs/hibc/tests/HibcFixture.h"
#include "designer/datadialogs/tests/ShippedTexts.h"
#include "platform/time/TimeDate.h"

using namespace hibcdlg;
using namespace hibctest;

namespace {

const Caller kCode39{.barType = 101};
const Caller kCode128{.barType = 108};
const Caller kItf{.barType = 102};
const Caller kEan128{.barType = 113};

std::u16string Repeat(char16_t c, int n) { return std::u16string(std::size_t(n), c); }

}  // namespace

// "+", A123, 45678, 0 and the modulo-43 check over those eleven characters: the check libzint
// adds to the same data in its HIBC Code 39 and Code 128 symbols.
TEST(HibcCompose, LicPrimaryAndItsFormat) {
  HibcLabel fx;
  Pages p = fx.Open(kCode39);
  p.ChooseType(Type::kPrimary);
  FillLicPrimary(p, u"A123", u"45678", u"0");
  const Composed c = Compose(p, fx.Hibc());
  ASSERT_TRUE(c.ok);
  ASSERT_EQ(c.data.size(), 12u);
  EXPECT_EQ(c.data.substr(0, 11), u"+A123456780");
  EXPECT_EQ(c.data.back(), ZintHibcCheck(BARCODE_HIBC_39, u"A123456780"));
  EXPECT_EQ(c.data.back(), ZintHibcCheck(BARCODE_HIBC_128, u"A123456780"));
  EXPECT_EQ(c.format, u"+" + Repeat(u'\\', 9) + u"^*");
  // the page's link box shows the same character
  EXPECT_EQ(Refresh(p, fx.Hibc()), Blocked::kNone);
  EXPECT_EQ(p.licPri.link, c.data.substr(11));
}

// Check characters of several primaries, secondaries and concatenations agree with
// libzint's (which computes them over everything after its own "+").
TEST(HibcCompose, CheckCharactersAgreeWithLibzint) {
  HibcLabel fx;
  fx.Bar(u"HIBC1", u"+A99912345/$$52001510X3", true);
  struct Case {
    const char* name;
    Type type;
    const char16_t *lic, *pcn, *um;
    LicSecondary sec;
  } cases[] = {
      {"primary", Type::kPrimary, u"Z999", u"ABC123XYZ", u"7", {}},
      {"primary long PCN", Type::kPrimary, u"B000", u"1234567890ABC", u"9", {}},
      {"concat julian", Type::kConcatenation, u"A123", u"BJC5D6E71", u"1",
       {LicSecKind::kNumeric, {}, u"", DateFormat::kYYJJJ, u"24032", u"LOT7"}},
      {"concat $", Type::kConcatenation, u"A123", u"X", u"0", {LicSecKind::kDollar, {}, u"", {}, u"", u"3C001"}},
      {"concat $$ MMYY", Type::kConcatenation, u"A123", u"P1", u"2",
       {LicSecKind::kDoubleDollar, Quantity::kTwoDigit, u"12", DateFormat::kMMYY, u"0526", u"L1"}},
      {"concat $$ YYMMDDHH", Type::kConcatenation, u"A123", u"P1", u"2",
       {LicSecKind::kDoubleDollar, Quantity::kNone, u"", DateFormat::kYYMMDDHH, u"26123023", u"ABCDEFGHIJKLM"}},
      {"secondary", Type::kSecondary, u"", u"", u"",
       {LicSecKind::kDoubleDollar, Quantity::kFiveDigit, u"00100", DateFormat::kYYJJJ, u"24032", u"LOT"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Pages p = fx.Open(kCode39);
    p.ChooseType(k.type);
    FillLicPrimary(p, k.lic, k.pcn, k.um);
    FillLicSecondary(p, k.sec);
    EXPECT_EQ(Refresh(p, fx.Hibc()), Blocked::kNone);
    const Composed c = Compose(p, fx.Hibc());
    ASSERT_TRUE(c.ok);
    const std::u16string body = c.data.substr(1, c.data.size() - 2);
    EXPECT_EQ(c.data.back(), ZintHibcCheck(BARCODE_HIBC_39, body)) << Narrow(c.data);
    EXPECT_EQ(c.data.back(), ZintHibcCheck(BARCODE_HIBC_128, body)) << Narrow(c.data);
    EXPECT_EQ(c.format.size(), c.data.size());
  }
}

// A concatenation: "/" at the primary's check position, the secondary without "+" and
// without link, one check character at the end; the two-row text breaks after the "/".
TEST(HibcCompose, LicConcatenation) {
  HibcLabel fx;
  Pages p = fx.Open(kCode39);
  ASSERT_EQ(p.Structure(), kLicConc);
  FillLicPrimary(p, u"A123", u"45678", u"0");
  p.licSec.dateText = u"24032";
  p.licSec.lot = u"LOT1";
  const Composed c = Compose(p, fx.Hibc());
  ASSERT_TRUE(c.ok);
  EXPECT_EQ(c.data.substr(0, c.data.size() - 1), u"+A123456780/24032LOT1");
  EXPECT_EQ(c.data.back(), hibc::CalcLICLink(c.data));
  EXPECT_EQ(c.format, u"+" + Repeat(u'\\', 9) + u"^/" + Repeat(u'^', 5) + Repeat(u'\\', 4) + u"*");
  EXPECT_EQ(c.twoRows, u"+A123456780/\r\n24032LOT1" + c.data.substr(c.data.size() - 1));
  // the secondary page shows the check only, and only with a complete primary
  EXPECT_EQ(Refresh(p, fx.Hibc()), Blocked::kNone);
  EXPECT_EQ(p.licSec.check, c.data.substr(c.data.size() - 1));
  EXPECT_TRUE(p.licSec.link.empty());
  p.licPri.um.clear();
  EXPECT_EQ(Refresh(p, fx.Hibc()), Blocked::kLicPri);
  EXPECT_TRUE(p.licSec.check.empty());
}

// "$$", a 5-digit quantity of 00100 and a YYJJJ date of 24032: "+", "$$", 9, 00100, 5,
// 24032, the lot, the link (the primary's last character) and the check.
TEST(HibcCompose, LicSecondaryWithQuantityAndJulianDate) {
  HibcLabel fx;
  fx.Bar(u"HIBC1", u"+A123456780Q", true);
  Pages p = fx.Open(kCode39, u"HIBC2");
  p.ChooseType(Type::kSecondary);
  p.licSec.ChooseKind(LicSecKind::kDoubleDollar);
  p.licSec.ChooseQuantity(Quantity::kFiveDigit);
  p.licSec.quantityText = u"00100";
  p.licSec.dateText = u"24032";
  p.licSec.lot = u"LOT42";
  ASSERT_EQ(Refresh(p, fx.Hibc()), Blocked::kNone);
  const Composed c = Compose(p, fx.Hibc());
  ASSERT_TRUE(c.ok);
  const std::u16string start = u"+$$9001005" u"24032" u"LOT42" u"Q";
  EXPECT_EQ(c.data.substr(0, c.data.size() - 1), start);
  EXPECT_EQ(c.data.back(), ZintHibcCheck(BARCODE_HIBC_39, start.substr(1)));
  EXPECT_EQ(c.format, u"+$$9" + Repeat(u'^', 5) + u"5" + Repeat(u'^', 5) + Repeat(u'\\', 5) + u"**");
  EXPECT_EQ(p.licSec.link, u"Q");
  EXPECT_EQ(p.licSec.check, c.data.substr(c.data.size() - 1));
}

// A secondary alone on a label without a HIBC primary composes nothing and keeps OK
// disabled; its link and check boxes stay empty.
TEST(HibcCompose, SecondaryWithoutPrimaryKeepsOkDisabled) {
  struct Case {
    const char* name;
    Caller caller;
    bool withOtherBar;
  } cases[] = {{"LIC, no field", kCode39, false}, {"LIC, plain Code 39", kCode39, true},
               {"AI 22", kEan128, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    HibcLabel fx;
    if (k.withOtherBar) fx.Bar(u"PLAIN", u"ORVANE", false);
    Pages p = fx.Open(k.caller);
    p.ChooseType(Type::kSecondary);
    p.licSec.ChooseKind(LicSecKind::kDollar);
    p.licSec.lot = u"LOT";
    p.ai22.quantityText = u"12";
    p.ai22.dateText = u"0526";
    EXPECT_EQ(Refresh(p, fx.Hibc()), Blocked::kNoPrimary);
    EXPECT_FALSE(Compose(p, fx.Hibc()).ok);
    EXPECT_TRUE(p.licSec.link.empty() && p.licSec.check.empty() && p.ai22.link.empty());
    EXPECT_TRUE(fx.hosts.notices.empty());  // no message box either
  }
}

// UCC/EAN structures: "01" on EAN 128 (and from the Codablock page), none on Interleaved
// 2 of 5; the check digit is libzint's ITF-14 digit, 0 for a weighted sum of a multiple of 10.
TEST(HibcCompose, Scc14PrimaryAndConcatenations) {
  struct Case {
    const char* name;
    Caller caller;
    Type type;
    SecForm sec;
    const char16_t* indicator;
    const char16_t* number;
    const char16_t* data;  // without the check digits ('#')
    const char16_t* format;
  } cases[] = {
      {"113 primary", kEan128, Type::kPrimary, SecForm::kNone, u"1", u"234567890123", u"011234567890123#",
       u"01^^^^^^^^^^^^^*"},
      {"102 primary", kItf, Type::kPrimary, SecForm::kNone, u"1", u"234567890123", u"1234567890123#",
       u"^^^^^^^^^^^^^*"},
      {"sum of ten", kItf, Type::kPrimary, SecForm::kNone, u"9", u"868307848531", u"9868307848531#",
       u"^^^^^^^^^^^^^*"},
      {"113 AI 22", kEan128, Type::kConcatenation, SecForm::kAi22, u"1", u"234567890123",
       u"011234567890123#22812" u"0526" u"LOT#", u"01^^^^^^^^^^^^^*228^^^^^^\\\\\\*"},
      {"113 AI 240", kEan128, Type::kConcatenation, SecForm::kAi240, u"1", u"234567890123",
       u"011234567890123#240PCN9", u"01^^^^^^^^^^^^^*240\\\\\\\\"},
      {"Codablock AI 240", Caller{.codablock = true, .eanUcc = true}, Type::kConcatenation, SecForm::kAi240,
       u"1", u"234567890123", u"011234567890123#240PCN9", u"01^^^^^^^^^^^^^*240\\\\\\\\"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    HibcLabel fx;
    Pages p = fx.Open(k.caller);
    p.ChooseType(k.type);
    p.ChooseSecondary(k.sec);
    p.eanPri.indicator = k.indicator;
    p.eanPri.number = k.number;
    p.ai22.quantityText = u"12";
    p.ai22.dateText = u"0526";
    p.ai22.lot = u"LOT";
    p.ai240.pcn = u"PCN9";
    ASSERT_EQ(Refresh(p, fx.Hibc()), Blocked::kNone);
    const Composed c = Compose(p, fx.Hibc());
    ASSERT_TRUE(c.ok);
    const char16_t check = ZintItf14Check(std::u16string(k.indicator) + k.number);
    ASSERT_NE(check, 0);
    std::u16string expected = k.data;
    for (char16_t& ch : expected)
      if (ch == u'#') ch = check;
    EXPECT_EQ(c.data, expected);
    EXPECT_EQ(c.format, k.format);
    EXPECT_EQ(p.eanPri.link, std::u16string(1, check));
    if (std::string(k.name) == "sum of ten") {
      EXPECT_EQ(c.data.back(), u'0');
    }
  }
}

// SCC-14 with AI 240 is composed only for a GS1 symbol.
TEST(HibcCompose, Ai240OutsideGs1ComposesNothing) {
  HibcLabel fx;
  Pages p = fx.Open(kCode39);
  p.type = Type::kConcatenation;
  p.pri = PriForm::kScc14;
  p.sec = SecForm::kAi240;
  p.eanPri.indicator = u"1";
  p.eanPri.number = u"234567890123";
  p.ai240.pcn = u"PCN";
  EXPECT_EQ(p.Structure(), kEan240Conc);
  EXPECT_FALSE(Compose(p, fx.Hibc()).ok);
}

// Completeness of each page, as OK sees it.
TEST(HibcRefresh, OkWaitsForEveryVisiblePage) {
  HibcLabel fx;
  Pages p = fx.Open(kCode39);
  EXPECT_EQ(Refresh(p, fx.Hibc()), Blocked::kLicPri);
  FillLicPrimary(p, u"A12", u"45678", u"0");
  EXPECT_EQ(Refresh(p, fx.Hibc()), Blocked::kLicPri);
  p.licPri.lic = u"A123";
  EXPECT_EQ(Refresh(p, fx.Hibc()), Blocked::kLicSec);  // numeric needs five date digits
  p.licSec.dateText = u"2403";
  EXPECT_EQ(Refresh(p, fx.Hibc()), Blocked::kLicSec);
  p.licSec.dateText = u"24032";
  EXPECT_EQ(Refresh(p, fx.Hibc()), Blocked::kNone);
  p.licSec.lot = Repeat(u'L', 14);
  EXPECT_EQ(Refresh(p, fx.Hibc()), Blocked::kLicSec);

  Pages q = fx.Open(kEan128);
  q.ChooseType(Type::kConcatenation);
  q.eanPri.indicator = u"1";
  q.eanPri.number = u"23456789012";
  EXPECT_EQ(Refresh(q, fx.Hibc()), Blocked::kEanPri);
  q.eanPri.number += u"3";
  EXPECT_EQ(Refresh(q, fx.Hibc()), Blocked::kAi22);  // 2-digit and MMYY by default
  q.ai22.ChooseQuantity(Quantity::kNone);
  q.ai22.ChooseDate(DateFormat::kNone);
  EXPECT_EQ(Refresh(q, fx.Hibc()), Blocked::kNone);
  q.ChooseSecondary(SecForm::kAi240);
  EXPECT_EQ(Refresh(q, fx.Hibc()), Blocked::kAi240);
}

// The stored-text check, by structure.
TEST(HibcCheck, StoredTexts) {
  struct Case {
    const char* name;
    bool concatenated, primary, uccEan;
    const char16_t* text;
    bool valid;
  } cases[] = {
      {"LIC primary", false, true, false, u"+A123456780X", true},
      {"LIC primary, LIC starts with a digit", false, true, false, u"+1123456780X", false},
      {"LIC primary, U/M a letter", false, true, false, u"+A12345678AX", false},
      {"LIC primary, too short", false, true, false, u"+A1230X", false},
      {"SCC-14 with 01", false, true, true, u"0112345678901231", true},
      {"SCC-14 without 01", false, true, true, u"12345678901231", true},
      {"SCC-14 with a letter", false, true, true, u"1234567890A231", false},
      {"AI 22", false, false, true, u"22812" u"0526LOTL", true},
      {"AI 22, month 13", false, false, true, u"22812" u"1326LOTL", false},
      {"LIC secondary $$", false, false, false, u"+$$9001005" u"24032LOT42QX", true},
      {"LIC secondary julian", false, false, false, u"+24032LOTQX", true},
      {"LIC secondary, day of year 367", false, false, false, u"+24367LOTQX", false},
      {"LIC secondary, year 51", false, false, false, u"+$$351" u"1231LOTQX", true},
      {"LIC secondary, year 99", false, false, false, u"+$$499" u"123124LOTQX", true},
      {"LIC secondary, hour 25", false, false, false, u"+$$499" u"123125LOTQX", false},
      {"LIC secondary, 30 February", false, false, false, u"+$$3260230LOTQX", false},
      {"LIC secondary, 29 February 2024", false, false, false, u"+$$3240229LOTQX", true},
      {"LIC secondary, 29 February 2023", false, false, false, u"+$$3230229LOTQX", false},
      {"LIC concatenation", true, false, false, u"+A123456780/\r\n24032LOT1X", true},
      {"LIC concatenation without /", true, false, false, u"+A123456780" u"24032LOT1X", false},
      {"SCC-14 AI 240", true, false, true, u"0112345678901231240PCN", true},
      {"SCC-14 AI 240, 13 characters", true, false, true, u"0112345678901231240ABCDEFGHIJKLM", true},
      {"SCC-14 AI 240, 14 characters", true, false, true, u"0112345678901231240ABCDEFGHIJKLMN", false},
      {"SCC-14 AI 22 on two rows", true, false, true, u"0112345678901231\r\n22812" u"0526LOT1", true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(IsHibcTextValid(k.concatenated, k.primary, k.uccEan, k.text, 2026), k.valid);
  }
}

// Two-digit years take the century nearest the current year, so 51 and later pass both
// before and after 2050.
TEST(HibcCheck, YearsBeyondFiftyPass) {
  for (int now : {2026, 2049, 2051, 2080}) {
    SCOPED_TRACE(now);
    EXPECT_TRUE(IsHibcDateValid(u'3', u"510101", now));
    EXPECT_TRUE(IsHibcDateValid(u'5', u"99365", now));
    EXPECT_TRUE(IsHibcDateValid(u'0', u"1299", now));
  }
  // 2000 was a leap year and 2100 will not be: "00" decides by the sliding century
  EXPECT_TRUE(IsHibcDateValid(u'5', u"00366", 2026));
  EXPECT_FALSE(IsHibcDateValid(u'5', u"00366", 2080));
  EXPECT_EQ(CTimeDate::FullYear(0, 2080), 2100);
}

// Each structure composed, stored, checked and split back gives the same pages: composing
// again gives the same text.
TEST(HibcSplit, ComposedTextsSplitBack) {
  HibcLabel fx;
  fx.Bar(u"HIBC1", u"+A123456780Q", true);
  struct Case {
    const char* name;
    Caller caller;
    Type type;
    SecForm sec;
    LicSecondary part;  // the quantity and date choices serve the AI 22 page too
  } cases[] = {
      {"LIC primary", kCode39, Type::kPrimary, SecForm::kLic, {}},
      {"LIC secondary julian", kCode39, Type::kSecondary, SecForm::kLic,
       {LicSecKind::kNumeric, {}, u"", DateFormat::kYYJJJ, u"24032"}},
      {"LIC secondary $", kCode128, Type::kSecondary, SecForm::kLic, {LicSecKind::kDollar}},
      {"LIC secondary $$ MMDDYY", kCode39, Type::kSecondary, SecForm::kLic,
       {LicSecKind::kDoubleDollar, Quantity::kTwoDigit, u"12", DateFormat::kMMDDYY, u"123126"}},
      {"LIC concatenation $$ None", kCode39, Type::kConcatenation, SecForm::kLic,
       {LicSecKind::kDoubleDollar, Quantity::kFiveDigit, u"00100", DateFormat::kNone, u""}},
      {"LIC concatenation $$ MMYY", kCode39, Type::kConcatenation, SecForm::kLic,
       {LicSecKind::kDoubleDollar, Quantity::kNone, u"", DateFormat::kMMYY, u"0526"}},
      {"SCC-14", kEan128, Type::kPrimary, SecForm::kNone, {}},
      {"SCC-14 on ITF", kItf, Type::kPrimary, SecForm::kNone, {}},
      {"AI 22 alone", kEan128, Type::kSecondary, SecForm::kAi22,
       {{}, Quantity::kFiveDigit, u"00100", DateFormat::kYYJJJHH, u"2403212"}},
      {"SCC-14 AI 22", kEan128, Type::kConcatenation, SecForm::kAi22,
       {{}, Quantity::kTwoDigit, u"12", DateFormat::kYYMMDDHH, u"26123124"}},
      {"SCC-14 AI 240", kEan128, Type::kConcatenation, SecForm::kAi240, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Pages p = fx.Open(k.caller);
    p.ChooseType(k.type);
    p.ChooseSecondary(k.sec);
    FillLicPrimary(p, u"A123", u"BC45678", u"1");
    LicSecondary sec = k.part;
    sec.lot = u"LOT9";
    FillLicSecondary(p, sec);
    p.eanPri.indicator = u"3";
    p.eanPri.number = u"123456789012";
    p.ai22.ChooseQuantity(k.part.quantity);
    p.ai22.ChooseDate(k.part.date);
    p.ai22.quantityText = k.part.quantityText;
    p.ai22.dateText = k.part.dateText;
    p.ai22.lot = u"B77";
    p.ai240.pcn = u"ADD1";
    ASSERT_EQ(Refresh(p, fx.Hibc()), Blocked::kNone);
    const Composed c = Compose(p, fx.Hibc());
    ASSERT_TRUE(c.ok);
    const bool conc = k.type == Type::kConcatenation, primary = k.type == Type::kPrimary;
    const bool ean = p.pri == PriForm::kScc14 || (!primary && p.sec != SecForm::kLic);
    EXPECT_TRUE(IsHibcTextValid(conc, primary, ean, c.data, 2026)) << Narrow(c.data);

    Pages back = fx.Open(k.caller);
    PutTextIntoPages(back, conc, primary, ean, c.data);
    EXPECT_EQ(back.Structure(), p.Structure());
    ASSERT_EQ(Refresh(back, fx.Hibc()), Blocked::kNone);
    EXPECT_EQ(Compose(back, fx.Hibc()).data, c.data);
    EXPECT_EQ(back.licSec.link, p.licSec.link);
    EXPECT_EQ(back.licSec.check, p.licSec.check);
    EXPECT_EQ(back.ai22.link, p.ai22.link);
    // the two-row form splits the same way
    if (!c.twoRows.empty()) {
      Pages rows = fx.Open(k.caller);
      PutTextIntoPages(rows, conc, primary, ean, c.twoRows);
      EXPECT_EQ(Compose(rows, fx.Hibc()).data, c.data);
    }
  }
}

// A text that runs short fills what it reaches; the rest keeps its values.
TEST(HibcSplit, ShortTextStopsQuietly) {
  Pages p;
  p.SetUp(kEan128);
  p.ai22.lot = u"KEEP";
  PutTextIntoPages(p, true, false, true, u"0112345");
  EXPECT_EQ(p.eanPri.indicator, u"1");
  EXPECT_TRUE(p.eanPri.number.empty());
  EXPECT_EQ(p.ai22.lot, u"KEEP");
  Pages q;
  q.SetUp(kCode39);
  PutTextIntoPages(q, false, true, false, u"+A1");
  EXPECT_TRUE(q.licPri.lic.empty());
}

// Variable boxes from the record's variable flags.
TEST(HibcSplit, VariableBoxes) {
  Pages p;
  p.SetUp(kCode39);
  SetVariableBoxes(p, 0b100101, false);
  EXPECT_TRUE(p.licPri.varLic && !p.licPri.varPcn && p.licPri.varUm);
  EXPECT_TRUE(!p.licSec.varQuantity && !p.licSec.varDate && p.licSec.varLot);
  Pages q;
  q.SetUp(kEan128);
  q.ChooseSecondary(SecForm::kAi240);
  SetVariableBoxes(q, 0b100010, true);
  EXPECT_TRUE(!q.eanPri.varIndicator && q.eanPri.varNumber && q.ai240.varPcn && !q.ai22.varLot);
}

// The buttons and pages each caller is offered, and the structure it opens on.
TEST(HibcOffer, ByCaller) {
  struct Case {
    const char* name;
    Caller caller;
    StructType opens;
    bool primary, secondary, concatenation, priLic, priScc, secLic, secAi22, secAi240;
  } cases[] = {
      {"Code 39", kCode39, kLicConc, true, true, true, true, false, true, false, false},
      {"Code 128", kCode128, kLicConc, true, true, true, true, false, true, false, false},
      {"EAN 128", kEan128, kEan22Conc, true, true, true, false, true, false, true, true},
      {"Interleaved 2 of 5", kItf, kEanPri, true, false, false, false, true, false, false, false},
      {"Codablock", Caller{.codablock = true}, kLicConc, false, false, true, true, false, true, false, false},
      {"Codablock EAN/UCC", Caller{.codablock = true, .eanUcc = true}, kEan22Conc, false, false, true, false, true,
       false, true, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Pages p;
    p.SetUp(k.caller);
    EXPECT_EQ(p.Structure(), k.opens);
    const Offer o = p.Offered();
    EXPECT_EQ(o.primary, k.primary);
    EXPECT_EQ(o.secondary, k.secondary);
    EXPECT_EQ(o.concatenation, k.concatenation);
    EXPECT_EQ(o.priLic, k.priLic);
    EXPECT_EQ(o.priScc, k.priScc);
    EXPECT_EQ(o.secLic, k.secLic);
    EXPECT_EQ(o.secAi22, k.secAi22);
    EXPECT_EQ(o.secAi240, k.secAi240);
    const Shown v = p.Visible();
    EXPECT_FALSE(v.licPriLink || v.licSecLink);  // no link boxes in concatenation
  }
}

// The type buttons: "Secondary" on EAN 128 offers AI 22 only; concatenation returns to
// AI 240 unless AI 22 was chosen; a LIC primary shows its link box standing alone.
TEST(HibcOffer, TypeButtons) {
  Pages p;
  p.SetUp(kEan128);
  p.ChooseSecondary(SecForm::kAi240);
  p.ChooseType(Type::kSecondary);
  EXPECT_EQ(p.Structure(), kEanSec);
  EXPECT_FALSE(p.Offered().secAi240);
  EXPECT_FALSE(p.Offered().priGroup);
  p.ChooseType(Type::kConcatenation);
  EXPECT_EQ(p.Structure(), kEan22Conc);
  p.ChooseSecondary(SecForm::kAi240);
  p.ChooseType(Type::kPrimary);
  p.ChooseType(Type::kConcatenation);
  EXPECT_EQ(p.Structure(), kEan240Conc);

  Pages q;
  q.SetUp(kCode39);
  q.ChooseType(Type::kPrimary);
  EXPECT_TRUE(q.Visible().licPri && q.Visible().licPriLink && !q.Visible().licSec);
  q.ChooseType(Type::kSecondary);
  EXPECT_TRUE(!q.Visible().licPri && q.Visible().licSec && q.Visible().licSecLink);
}

// A stored structure fitted to the barcode type: a LIC concatenation opened on EAN 128
// becomes a UCC/EAN concatenation; anything on Interleaved 2 of 5 an SCC-14 primary.
TEST(HibcOffer, StoredStructureFitsTheBarcodeType) {
  Pages p;
  p.SetUp(kEan128);
  p.OpenStored(true, false, true, u"0112345678901231240PCN");
  EXPECT_EQ(p.Structure(), kEan240Conc);
  EXPECT_EQ(p.ai240.pcn, u"PCN");
  Pages q;
  q.SetUp(kItf);
  q.OpenStored(true, false, false, u"12345678901231");
  EXPECT_EQ(q.Structure(), kEanPri);
  EXPECT_EQ(q.eanPri.number, u"234567890123");
  Pages r;
  r.SetUp(kCode128);
  r.OpenStored(false, true, true, u"+A123456780X");
  EXPECT_EQ(r.Structure(), kLicPri);
  EXPECT_EQ(r.licPri.pcn, u"45678");
  EXPECT_TRUE(r.Visible().licPriLink);
}

// The LIC secondary's radio choices set the limits and cut what no longer fits.
TEST(HibcPagesRadios, LimitsFollowTheChoices) {
  LicSecPage s;
  s.ChooseKind(LicSecKind::kDoubleDollar);
  EXPECT_EQ(s.quantity, Quantity::kTwoDigit);
  EXPECT_EQ(s.date, DateFormat::kYYJJJ);
  s.ChooseQuantity(Quantity::kFiveDigit);
  s.quantityText = u"00100";
  s.ChooseQuantity(Quantity::kTwoDigit);
  EXPECT_EQ(s.quantityText, u"00");
  s.ChooseQuantity(Quantity::kNone);
  EXPECT_TRUE(s.quantityText.empty());
  EXPECT_FALSE(s.QuantityShown());
  s.ChooseDate(DateFormat::kYYMMDDHH);
  s.dateText = u"26123124";
  s.ChooseDate(DateFormat::kYYMMDDHH);
  EXPECT_EQ(s.dateText, u"26123124") << "the same format again keeps the date";
  s.ChooseDate(DateFormat::kMMYY);
  EXPECT_EQ(s.dateText, u"") << "\"2612\" would be month 26";
  s.ChooseKind(LicSecKind::kDollar);
  EXPECT_FALSE(s.DateShown());
  Ai22Page a;
  a.quantityText = u"12";
  a.ChooseQuantity(Quantity::kNone);
  EXPECT_FALSE(a.QuantityEnabled());
  a.ChooseQuantity(Quantity::kFiveDigit);
  EXPECT_EQ(a.quantityText, u"12");
}

// Typing filters: a wrong last character goes alone, one in the middle clears the edit;
// dates are cut back to their last sound part, always with a reason.
TEST(HibcEdits, Filters) {
  struct Case {
    const char* name;
    int kind;  // 0 digits, 1 letters and digits, 2 LIC, 3 date
    DateFormat format;
    const char16_t* typed;
    const char16_t* kept;
    Refused reason;
  } cases[] = {
      {"digits", 0, {}, u"12345", u"12345", Refused::kNone},
      {"letter typed last", 0, {}, u"1234A", u"1234", Refused::kNotDigit},
      {"letter pasted inside", 0, {}, u"12A45", u"", Refused::kNotDigit},
      {"two wrong at the end", 0, {}, u"12AB", u"", Refused::kNotDigit},
      {"blank in a PCN", 1, {}, u"ABC ", u"ABC", Refused::kNotAlphaNum},
      {"small letters become capitals", 1, {}, u"abc1", u"ABC1", Refused::kNone},
      {"LIC starts with a digit", 2, {}, u"1ABC", u"", Refused::kFirstNotLetter},
      {"LIC", 2, {}, u"a12", u"A12", Refused::kNone},
      {"MMYY month 13", 3, DateFormat::kMMYY, u"13", u"", Refused::kMonth},
      {"MMYY", 3, DateFormat::kMMYY, u"1299", u"1299", Refused::kNone},
      {"MMDDYY day 32", 3, DateFormat::kMMDDYY, u"1232", u"12", Refused::kDay},
      {"YYMMDD month 00", 3, DateFormat::kYYMMDD, u"2600", u"26", Refused::kMonth},
      {"YYMMDD day 00", 3, DateFormat::kYYMMDD, u"261200", u"2612", Refused::kDay},
      {"YYMMDDHH hour 25", 3, DateFormat::kYYMMDDHH, u"26123125", u"261231", Refused::kHour},
      {"YYMMDDHH hour 24", 3, DateFormat::kYYMMDDHH, u"26123124", u"26123124", Refused::kNone},
      {"YYJJJ day 367", 3, DateFormat::kYYJJJ, u"24367", u"24", Refused::kDayOfYear},
      {"YYJJJ day 366", 3, DateFormat::kYYJJJ, u"99366", u"99366", Refused::kNone},
      {"YYJJJHH day 000", 3, DateFormat::kYYJJJHH, u"24000", u"24", Refused::kDayOfYear},
      {"YYJJJHH hour 25", 3, DateFormat::kYYJJJHH, u"2403225", u"24032", Refused::kHour},
      {"date letter typed last", 3, DateFormat::kYYJJJ, u"24x", u"24", Refused::kNotDigit},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const Edited e = k.kind == 0   ? FilterDigits(k.typed)
                     : k.kind == 1 ? FilterAlphaNum(k.typed)
                     : k.kind == 2 ? FilterLic(k.typed)
                                   : FilterDate(k.format, k.typed);
    EXPECT_EQ(e.text, k.kept);
    EXPECT_EQ(e.reason, k.reason);
    EXPECT_EQ(RefusedText(e.reason, dialogtest::ShippedText()).empty(), k.reason == Refused::kNone);
  }
}

// The record the pages fill: variable bits only of boxes that show, bit 6 the keep-format
// flag, the AI 240 PCN in the lot.
TEST(HibcRecord, FilledFromThePages) {
  Pages p;
  p.SetUp(Caller{.codablock = true, .eanUcc = true});
  p.ChooseSecondary(SecForm::kAi240);
  p.keepFormat = true;
  p.eanPri.indicator = u"1";
  p.eanPri.number = u"234567890123";
  p.eanPri.varNumber = true;
  p.ai240.pcn = u"PCN9";
  p.ai240.varPcn = true;
  Filled f = FillRecord(p);
  EXPECT_EQ(f.form, hibc::kEanForm);
  EXPECT_EQ(f.kind, hibc::kConcatenated);
  EXPECT_EQ(hibc::GetText(f.record.ean.lot), u"PCN9");
  EXPECT_EQ(hibc::GetText(f.record.ean.AI), u"01");
  EXPECT_EQ(f.record.ean.variableMask, 0b1100010);

  Pages q;
  q.SetUp(kCode39);
  q.ChooseType(Type::kSecondary);
  q.licSec.ChooseKind(LicSecKind::kDoubleDollar);
  q.licSec.ChooseQuantity(Quantity::kNone);
  q.licSec.varQuantity = q.licSec.varDate = q.licSec.varLot = true;
  f = FillRecord(q);
  EXPECT_EQ(f.form, hibc::kLicForm);
  EXPECT_EQ(f.record.lic.variableMask, 0b110000);  // the hidden quantity box does not count
  EXPECT_EQ(hibc::GetText(f.record.lic.marker), u"$$");
  EXPECT_EQ(f.record.lic.dateFlag, u'5');
}

// Every refusal and every reason OK stays off is said in the language file's words, each
// its own.
TEST(HibcEdits, ReasonsComeFromTheLanguageFile) {
  std::set<std::u16string> seen;
  for (Refused r : {Refused::kNotDigit, Refused::kNotAlphaNum, Refused::kFirstNotLetter, Refused::kMonth,
                    Refused::kDay, Refused::kHour, Refused::kDayOfYear}) {
    const std::u16string text = RefusedText(r, dialogtest::ShippedText());
    EXPECT_GT(text.size(), 10u) << int(r);
    EXPECT_TRUE(seen.insert(text).second) << int(r);
  }
  for (Blocked b : {Blocked::kNoStructure, Blocked::kLicPri, Blocked::kEanPri, Blocked::kLicSec, Blocked::kAi240,
                    Blocked::kNoPrimary}) {
    const std::u16string text = BlockedText(b, dialogtest::ShippedText());
    EXPECT_GT(text.size(), 10u) << int(b);
    EXPECT_TRUE(seen.insert(text).second) << int(b);
  }
  EXPECT_EQ(RefusedText(Refused::kNone, dialogtest::ShippedText()), u"");
  EXPECT_EQ(BlockedText(Blocked::kNone, dialogtest::ShippedText()), u"");
}
