// The labeller's language texts read from their source: the code page, quoted and plain
// values, comments, unknown keys and the table's room.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PrinterDrivers/drvrs485/Rs485TextTable.h"

namespace rs485texttabletest {

constexpr Rs485TextKey kKeys[] = {{500, "IDS_RESET"}, {501, "IDS_ALARM"}, {550, "IDS_OK"}, {2243, "IDS_CANCEL"}};

TEST(Rs485TextTable, ValuesAsTheSourceWritesThem) {
  struct Case {
    std::string source;
    int number;
    std::u16string text;
  } cases[] = {
      // without a code-page line the bytes are read as 1250, with one as that page
      {"IDS_ALARM = \"\xB9\"\r\n", 501, u"\u0105"},
      {";CODEPAGE=1252\r\nIDS_ALARM = \"\xB9\"\r\n", 501, u"\u00B9"},
      {"  ;CODEPAGE=1252\r\n[Texts]\r\nIDS_ALARM = \"\xB9\"\r\n", 501, u"\u00B9"},
      // quoted and plain give the same text without a blank; a plain value ends at a blank
      {"IDS_ALARM = \"ALARM\"\r\n", 501, u"ALARM"},
      {"IDS_ALARM = ALARM\r\n", 501, u"ALARM"},
      {"IDS_RESET = Retry now\r\n", 500, u"Retry"},
      {"IDS_RESET = \"Retry   ?\"\r\n", 500, u"Retry   ?"},
      // a semicolon starts a comment, inside quotes too
      {"IDS_RESET = \"Retry; now\"\r\n", 500, u"Retry"},
      {"IDS_CANCEL=\"Cancel\" ;the button\n", 2243, u"Cancel"},
      {"IDS_CANCEL = \"Say \\\"no\\\"\"\r\n", 2243, u"Say \"no\""},
      // a number without a text, lines without "=" and comment lines
      {"IDS_ALARM = \"A\"\r\n", 550, u""},
      {"IDS_OK \"OK\"\r\nIDS_ALARM = A\r\n", 550, u""},
      {";IDS_OK = \"OK\"\r\nIDS_ALARM = A\r\n", 550, u""},
      {"IDS_PROGRAM = \"ETIPACK\"\r\nIDS_OK = \"OK\"##\r\n", 550, u"OK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.source));
    const std::optional<Rs485TextTable> table = Rs485TextTable::Load(c.source, kKeys);
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(table->Text(c.number), c.text);
  }
}

TEST(Rs485TextTable, ASourceWithoutKnownKeysGivesNoTable) {
  EXPECT_FALSE(Rs485TextTable::Load("", kKeys).has_value());
  EXPECT_FALSE(Rs485TextTable::Load(";Version\r\n[Texts]\r\nIDS_PROGRAM = \"ETIPACK\"\r\n", kKeys).has_value());
}

TEST(Rs485TextTable, TheTableStopsAtItsRoomWithAWarning) {
  std::vector<Rs485TextKey> keys;
  std::vector<std::string> names;
  names.reserve(2100);
  for (int i = 0; i < 2100; ++i) names.push_back("IDS_T" + std::to_string(i));
  std::string source;
  for (int i = 0; i < 2100; ++i) {
    keys.push_back({i, names[std::size_t(i)].c_str()});
    source += names[std::size_t(i)] + " = \"t" + std::to_string(i) + "\"\r\n";
  }
  const std::optional<Rs485TextTable> table = Rs485TextTable::Load(source, keys);
  ASSERT_TRUE(table.has_value());
  EXPECT_TRUE(table->Full());
  EXPECT_EQ(table->size(), Rs485TextTable::kMaxEntries);
  EXPECT_EQ(table->Text(1998), u"t1998");
  EXPECT_EQ(table->Text(1999), u"");
}

}  // namespace rs485texttabletest
