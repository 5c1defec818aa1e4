// The option bits, control states, add-on link, counting reasons and structured text of the
// barcode option and information dialogs, as tables.
#include <gtest/gtest.h>

#include <set>

#include "designer/datadialogs/barcodeoptions/OptionRules.h"
#include "engine/label/barcode/BarTypes.h"
#include "platform/text/Codepage.h"

namespace {

using namespace designer::barcodeoptions;

// Codabar OK changes bit 5 alone: the other bits are other settings of the field.
TEST(OptionRules, CodabarChangesOnlyItsCheckDigitBit) {
  struct Case {
    int line;
    std::uint8_t before;
    bool mod10Double;
    std::uint8_t want;
  } cases[] = {
      {__LINE__, 0x00, true, 0x20},
      {__LINE__, 0x20, false, 0x00},
      {__LINE__, 0xFF, false, 0xDF},
      {__LINE__, 0x81, true, 0xA1},  // no check position and skip descenders stay
      {__LINE__, 0xA1, true, 0xA1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(CodabarOptions(c.before, c.mod10Double), c.want);
    EXPECT_EQ(ReadCodabarMod10Double(c.want), c.mod10Double);
  }
}

TEST(OptionRules, MsiWritesItsFourBitsAndKeepsTheRest) {
  struct Case {
    int line;
    std::uint8_t before;
    MsiChoice choice;
    std::uint8_t want;
  } cases[] = {
      {__LINE__, 0x00, {}, 0x00},
      {__LINE__, 0x00, {.twoCheckDigits = true}, 0x04},
      {__LINE__, 0x00, {.mod11 = true}, 0x08},
      {__LINE__, 0x00, {.oneFor10 = true}, 0x10},
      {__LINE__, 0x00, {.hideMod10 = true}, 0x20},
      {__LINE__, 0x3C, {.twoCheckDigits = true, .mod11 = true}, 0x0C},
      {__LINE__, 0x81, {.twoCheckDigits = true, .hideMod10 = true}, 0xA5},
      {__LINE__, 0xFF, {}, 0xC3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(MsiOptions(c.before, c.choice), c.want);
    EXPECT_EQ(ReadMsi(c.want), c.choice);
  }
}

TEST(OptionRules, UpcPositionsExceptForTheEan128Types) {
  EXPECT_TRUE(UpcTakesPositions(bartypes::kUpcA));
  EXPECT_TRUE(UpcTakesPositions(bartypes::kUpcE));
  EXPECT_FALSE(UpcTakesPositions(bartypes::kEan128));
  EXPECT_FALSE(UpcTakesPositions(bartypes::kAiEan128));
}

// Every byte reads into a choice and back to itself: the eight bits are all accounted for.
TEST(OptionRules, DataBarOptionByteRoundTrips) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    EXPECT_EQ(DataBarOptions(ReadDataBar(std::uint8_t(b))), b);
  }
  struct Case {
    int line;
    DataBarChoice choice;
    std::uint8_t want;
  } cases[] = {
      {__LINE__, {}, 0x00},
      {__LINE__, {.variant = kRssExpandedStacked}, 0x06},
      {__LINE__, {.twoDComponent = true}, 0x08},
      {__LINE__, {.uccEan = false}, 0x10},
      {__LINE__, {.parenthesis = false}, 0x20},
      {__LINE__, {.spaces = true}, 0x40},
      {__LINE__, {.aboveBars = true}, 0x80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(DataBarOptions(c.choice), c.want);
  }
}

TEST(OptionRules, DataBarControlStates) {
  struct Case {
    int line;
    int variant;
    bool humanReadable, parenthesis;
    DataBarStates want;
  } cases[] = {
      {__LINE__, kRss14Normal, true, true, {.humanReadables = true, .spaces = true}},
      {__LINE__, kRss14Normal, true, false, {.humanReadables = true, .spaces = false}},
      {__LINE__, kRss14Normal, false, true, {}},
      {__LINE__, kRss14Truncated, true, true, {.humanReadables = true, .spaces = true}},
      {__LINE__, kRss14Stacked, false, false, {.separator = true}},
      {__LINE__, kRss14StackedOmni, false, false, {.separator = true}},
      {__LINE__, kRssLimited, true, true, {.humanReadables = true, .spaces = true}},
      {__LINE__, kRssExpanded, false, false, {.uccEan = true}},
      {__LINE__, kRssExpandedStacked, false, false, {.separator = true, .segments = true, .uccEan = true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(DataBarControlStates(c.variant, c.humanReadable, c.parenthesis), c.want);
  }
}

// "UCC/EAN Standard" is a choice of the Expanded variants only; the others are stored as
// the standard (bit 4 clear).
TEST(OptionRules, DataBarStandardIsForcedOutsideTheExpandedVariants) {
  for (int v = 0; v < kDataBarVariants; ++v) {
    SCOPED_TRACE(v);
    const DataBarChoice stored = DataBarChoiceStored({.variant = v, .uccEan = false});
    const bool expanded = v == kRssExpanded || v == kRssExpandedStacked;
    EXPECT_EQ(stored.uccEan, !expanded);
    EXPECT_EQ((DataBarOptions(stored) & 0x10) != 0, expanded);
  }
}

// 0 and nothing are the default 12 points; a size the file cannot keep is refused instead
// of being cut to its low byte (300 would become 44).
TEST(OptionRules, DataBarTextPoints) {
  struct Case {
    int line;
    std::u16string typed;
    std::optional<std::uint16_t> want;
  } cases[] = {
      {__LINE__, u"", 12},       {__LINE__, u"0", 12},           {__LINE__, u"8", 8},
      {__LINE__, u" 14 ", 14},   {__LINE__, u"255", 255},        {__LINE__, u"256", std::nullopt},
      {__LINE__, u"300", std::nullopt}, {__LINE__, u"-1", std::nullopt}, {__LINE__, u"1x", std::nullopt},
      {__LINE__, u"99999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(DataBarTextPoints(c.typed), c.want);
  }
}

TEST(OptionRules, AddOnLink) {
  const std::vector<std::u16string> none, mothers{u"EAN", u"Other"};
  struct Case {
    int line;
    const std::vector<std::u16string>& candidates;
    std::u16string name;
    AddOnLink want;
  } cases[] = {
      {__LINE__, none, u">EAN", {}},
      {__LINE__, mothers, u">Main", {.enabled = true, .linked = false, .selected = 0}},
      {__LINE__, mothers, u">Other", {.enabled = true, .linked = true, .selected = 1}},
      {__LINE__, mothers, u">other", {.enabled = true, .linked = false, .selected = 0}},  // exact names
      {__LINE__, mothers, u">", {.enabled = true, .linked = false, .selected = 0}},
      {__LINE__, mothers, u"AddOn", {.enabled = true, .linked = false, .selected = 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ReadAddOnLink(c.candidates, c.name), c.want);
  }
  EXPECT_EQ(AddOnNameAfterOk(u">Old", false, u""), u"");
  EXPECT_EQ(AddOnNameAfterOk(u"AddOn", false, u""), u"AddOn");
  EXPECT_EQ(AddOnNameAfterOk(u"AddOn", true, u"EAN"), u">EAN");
  EXPECT_EQ(AddOnNameAfterOk(u">Old", true, u"EAN"), u">EAN");
}

TEST(OptionRules, ReasonMaskToBoxes) {
  struct Case {
    int line;
    std::uint32_t mask;
    std::vector<int> want;
  } cases[] = {
      {__LINE__, 0, {}},
      {__LINE__, 0x0080 | 0x1000, {3112}},
      {__LINE__, 0x1000, {3112}},
      {__LINE__, 0x0001 | 0x0200, {3105, 3114}},
      {__LINE__, 0x2000, {3117}},
      {__LINE__, 0x8000, {}},  // the job's own global-counter mark is no reason
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ReasonBoxes(c.mask), c.want);
  }
  // the table: the bits 0x0001 to 0x2000 each once, the boxes 3105 to 3117 each once
  std::uint32_t bits = 0;
  std::set<int> boxes;
  for (const CountingReason& r : CountingReasons()) {
    EXPECT_EQ(bits & r.bits, 0u) << r.box;
    bits |= r.bits;
    boxes.insert(r.box);
  }
  EXPECT_EQ(bits, 0x3FFFu);
  EXPECT_EQ(boxes.size(), 13u);
  EXPECT_EQ(*boxes.begin(), 3105);
  EXPECT_EQ(*boxes.rbegin(), 3117);
  EXPECT_EQ(ReasonBoxes(0xFFFFFFFF).size(), 13u);
}

TEST(OptionRules, StructuredDataText) {
  EXPECT_EQ(StructuredDataText(u"A\r\nB"), u"[ )> {30} 05 {29} \nA {29} \nB {30}  {04} ");
  EXPECT_EQ(StructuredDataText(u"[1]\r\n\r\n2"), u"[ )> {30} 05 {29} \n[ 1] {29} \n2 {30}  {04} ");
  EXPECT_EQ(StructuredDataText(std::u16string(70000, u'x')).size(), kStructuredTextChars);
}

}  // namespace
