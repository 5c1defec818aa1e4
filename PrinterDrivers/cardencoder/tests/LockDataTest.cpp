#include <gtest/gtest.h>

#include "PrinterDrivers/cardencoder/CardEncoding.h"
#include "PrinterDrivers/cardencoder/LockData.h"
#include "PrinterDrivers/cardencoder/tests/MemoryCard.h"
#include "PrinterDrivers/cardencoder/tests/SiteKeys.h"

namespace cardenc::test {
namespace {

TEST(LockDataTest, PlaceholdersTakeTheLockCode) {
  const struct {
    const char* placeholder;
    std::optional<std::string> expanded;
  } cases[] = {
      {"$LOCKCODE{room,0,4}", "ABCD"},
      {"$LOCKCODE{room,2,4}", "CD00"},
      {"$LOCKCODE{room,9,4}", "0000"},
      {"$LOCKCODE{room,0,0}", std::nullopt},
      {"$LOCKCODE{room,0}", std::nullopt},
      {"$LOCKCODE{room,0,4", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.placeholder);
    const auto out = ExpandLockCodes("ABCD", std::string("LOCKSYSTEM:vision\nENDLOCKDATA:MAD:C:0970,A,FFFFFFFFFFFF\nD:0,") +
                                                 c.placeholder + "\n");
    if (!c.expanded) {
      EXPECT_FALSE(out);
      continue;
    }
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, "MAD:C:0970,A,FFFFFFFFFFFF\nD:0," + *c.expanded + "\n");
  }
  EXPECT_FALSE(ExpandLockCodes("ABCD", "ENDLOCKDATA:MAD:C:0970,A,FFFFFFFFFFFF"));
  EXPECT_FALSE(ExpandLockCodes("ABCD", "x ENDLOCKDATA:C:0970,A,FFFFFFFFFFFF"));
  EXPECT_EQ(ExpandLockCodes("", "MAD:x"), "MAD:x");
}

TEST(LockDataTest, LockSystemPart) {
  const struct {
    const char* name;
    std::string text;
    bool found, complete;
    std::string message, cardType;
  } cases[] = {
      {"vision without key group",
       "LOCKSYSTEM: vision\r\nCABIN:12\r\nSTARTDATE:20260101\r\nENDDATE:20260105\r\nKEYTYPE:guest\r\nFACILITYCODE:7\r\n"
       "IP:127.0.0.1\r\nPORT:4000\r\nKEYCOMMANDS:N\r\n",
       true, false, "Missing Key Group", "2"},
      {"nothing given", "LOCKSYSTEM:visionline\n", true, false, "Missing Cabin, Start Date, End Date, Key Type", ""},
      {"complete", "LOCKSYSTEM:Vision\nCABIN:1\nSTARTDATE:1\nENDDATE:2\nKEYTYPE:k\nFACILITYCODE:7\nKEYGROUP:3\nIP:h\nPORT:1\n"
                   "KEYCOMMANDS:N\nCARDTYPE:5\n",
       true, true, "", "5"},
      {"no lock system", "CABIN:1\n", false, true, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto check = ParseLockSystemData(c.text);
    EXPECT_EQ(check.found, c.found);
    EXPECT_EQ(check.complete, c.complete);
    EXPECT_EQ(check.message, c.message);
    EXPECT_EQ(check.record.cardType, c.cardType);
  }
  const auto cut = ParseLockSystemData("LOCKSYSTEM:vision\nCABIN:" + std::string(400, '9') + "\n");
  EXPECT_EQ(cut.record.cabin.size(), 49u);
}

const std::string kLockCode = std::string(24, 'F') + "0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF"
                                                     "0123456789ABCDEF0123456789ABCDEF";
const std::string kB0 = "A0A1A2A3A4A5A6A7A8A9AAABACADAEAF";
const std::string kB1 = "B0B1B2B3B4B5B6B7B8B9BABBBCBDBEBF";
std::string LockCardData() {
  std::string text = "MAD:C:0670,A,FFFFFFFFFFFF\nD:0," + kB0 + "\n";
  for (int i = 0; i < 3; ++i) text += "C:0770,A,FFFFFFFFFFFF\nD:0," + kB0 + "\nD:1," + kB1 + "\n";
  return text + "C:2E07,A,FFFFFFFFFFFF\nD:0," + kB0 + "\nD:1," + kB1;
}

TEST(LockDataTest, UltralightPages) {
  MemoryCard card(58, 48);
  SiteKeys site;
  const auto result = EncodeCardData(card, site.settings.keys, {.cardData = LockCardData(), .lockCode = kLockCode, .hasLockRecord = true});
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(card.Page(4), "01234567");
  EXPECT_EQ(card.Page(15), "89ABCDEF");
  EXPECT_EQ(card.Page(16), "47574344");
  EXPECT_EQ(card.Page(17), "A0A1A2A3");
  EXPECT_EQ(card.Page(22), "B4B5B6B7");
  EXPECT_EQ(card.Page(25), "A8A9AAAB");
  EXPECT_EQ(card.Page(26), "A1A2A3A4");
  EXPECT_EQ(card.Page(30), "B1B2B3B4");
  EXPECT_EQ(card.Page(31), "B5B6BEBF");
  EXPECT_EQ(card.writes.front(), 4);
  EXPECT_EQ(card.writes.back(), 31);
}

TEST(LockDataTest, ReportsAndRefusals) {
  SiteKeys site;
  const struct {
    const char* name;
    int type;
    std::string cardData;
    bool hasLockRecord;
    std::string message;
  } cases[] = {
      {"Ultralight without lock record", 58, LockCardData(), false, "Error: Missing lock data for UltraLight card\n"},
      {"SKIDATA without lock record", 128, LockCardData(), false, "Error: Missing lock data for SKIDATA card\n"},
      {"no card data", 1, "", true, "Missing Lock Data!!"},
      {"Mifare without MAD text", 1, "C:0970,A,FFFFFFFFFFFF", true,
       "Error: Could not encode lock data: lock code of 96 characters\nEncode error: \n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryCard card(c.type, 48);
    const auto result = EncodeCardData(card, site.settings.keys,
                                       {.cardData = c.cardData, .lockCode = kLockCode, .hasLockRecord = c.hasLockRecord});
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, c.message);
    EXPECT_EQ(result.message.find(kLockCode.substr(24, 8)), std::string::npos);
    EXPECT_TRUE(card.writes.empty());
  }
}

}  // namespace
}  // namespace cardenc::test
