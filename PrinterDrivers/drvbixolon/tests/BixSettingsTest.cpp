// The model table, the parameter words and the RFID tag commands.
#include <gtest/gtest.h>

#include "PrinterDrivers/drvbixolon/BixModels.h"
#include "PrinterDrivers/drvbixolon/BixRfid.h"
#include "PrinterDrivers/drvbixolon/BixSettings.h"

namespace bixsettingstest {

TEST(BixSettings, ParameterTexts) {
  struct Case {
    const char* text;
    int factor, maxWidth, maxLength;
    bool flash, rf, countryChosen;
    int country;
    bool doubleBuffering;
  } cases[] = {
      {"", 80, 832, 2432, false, false, false, 0, false},
      {"SLP-D420 DB", 80, 832, 1216, false, false, false, 0, true},
      {"DB SLP-D420", 80, 832, 2432, false, false, false, 0, true},
      {"SLP-D420 ct0", 80, 832, 2432, false, false, true, 0, false},
      {"SLP-D420 ct16", 80, 832, 2432, false, false, true, 0, false},
      {"SLP-D420 ct9", 80, 832, 2432, false, false, true, 9, false},
      {"slp-t403 rf flash", 118, 1247, 3848, true, true, false, 0, false},
      {"SLP-T403 RF FLASH", 118, 1247, 3848, true, true, false, 0, false},
      {"SLP-TX220 SB other", 80, 432, 16160, false, false, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    BixSettings s;
    ParseBixolonParameters(c.text, s);
    EXPECT_EQ(s.factor, c.factor);
    EXPECT_EQ(s.maxWidth, c.maxWidth);
    EXPECT_EQ(s.maxLength, c.maxLength);
    EXPECT_EQ(s.flash, c.flash);
    EXPECT_EQ(s.rfid, c.rf);
    EXPECT_EQ(s.countryChosen, c.countryChosen);
    EXPECT_EQ(s.country, c.country);
    EXPECT_EQ(s.doubleBuffering, c.doubleBuffering);
  }
}

TEST(BixSettings, ModelTable) {
  ASSERT_EQ(BixModels().size(), 46u);
  BixSettings s;
  ParseBixolonParameters("SRP770", s);
  EXPECT_EQ(s.codePages, 10);
  EXPECT_EQ(s.countries, 7);
  EXPECT_EQ(s.highestFont, kBixBasicFonts);
  ParseBixolonParameters("SRP770II", s);
  EXPECT_EQ(s.codePages, 22);
  EXPECT_EQ(s.highestFont, kBixExtendedFonts);
  EXPECT_EQ(BixCodePages().size(), 22u);
  EXPECT_EQ(BixCountries().size(), 16u);
  EXPECT_STREQ(BixFontOf(139).name, "Korean 20x26");
  EXPECT_STREQ(BixFontOf(140).name, "");
  EXPECT_EQ(BixFontOf(140).cellHeight, 6);
}

TEST(BixRfid, TagCommands) {
  struct Case {
    bool hex;
    int block, protect;
    std::uint32_t access, kill;
    const char* content;
    std::vector<std::string> lines;
    bool refused;
  } cases[] = {
      {true, 0, 0, 0, 0, "3034257BF7194E4000001A85", {">RFW,H,4,12,'3034257BF7194E4000001A85'"}, false},
      {true, 0, 0, 0, 0, "30 34 25 7B", {">RFW,H,4,4,'3034257B'"}, false},
      // a full word stays as it is, a half word is filled
      {true, 0, 0, 0, 0, "ABCD", {">RFW,H,4,2,'ABCD'"}, false},
      {true, 1, 0, 0, 0, "ABCDEF", {">RFW,H,6,4,'ABCDEF00'"}, false},
      {false, 0, 0, 0, 0, "ABC", {">RFW,A,4,4,'ABC0'"}, false},
      {true, 0, 3, 0, 0, "ABCD",
       {">RFZ,'00000000,00000000,00000000,00000000'", ">RFUL", ">RFW,H,4,2,'ABCD'", ">RFLK"}, false},
      {true, 0, 1, 0x1234ABCD, 0, "ABCD",
       {">RFZ,'00000000,00000000,1234ABCD,00000000'", ">RFW,H,4,2,'ABCD'", ">RFLK"}, false},
      // no password and no protection: no password line
      {true, 0, 0, 0, 0, "", {}, false},
      {true, 0, 0, 0, 0, "ABC", {}, true},
      {true, 0, 0, 0, 0, "AB1G", {}, true},
      {false, 0, 0, 0, 0, "A'B", {}, true},
      {true, 30, 0, 0, 0, "3034257BF7194E4000001A85", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    BixRfidRecord r;
    r.hex = c.hex;
    r.startBlock = c.block;
    r.writeProtect = c.protect;
    r.accessPassword = c.access;
    r.killPassword = c.kill;
    r.content = c.content;
    const BixRfidCommands out = BuildRfidCommands(r);
    EXPECT_EQ(out.lines, c.lines);
    EXPECT_EQ(!out.error.empty(), c.refused);
  }
}

}  // namespace bixsettingstest
