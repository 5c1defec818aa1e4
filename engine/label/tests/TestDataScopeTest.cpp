// The scope a field refreshes in with test data: the label answers the test text for the
// fake column while it lives, and everything it was given to keep is put back.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/label/content/LabelDbValues.h"
#include "engine/label/content/TestDataScope.h"
#include "engine/label/tests/LabelTestBase.h"

using labeltest::LabelFixture;

TEST(TestDataScope, AnswersTheTestTextForItsLifeAndPutsTheMembersBack) {
  LabelFixture fx;
  CLabelDbValues& db = fx.label->DbValues();
  db.SetPatchText(u"before");
  char16_t column[16] = u"Price";
  char16_t shortColumn[6] = u"Qty";
  char source = '!';
  std::uint8_t flags = 0x10;
  {
    CTestDataScope scope(*fx.label, u"4711");
    scope.ReadFakeColumn(column);
    scope.ReadFakeColumn(shortColumn);
    scope.Keep(source) = '#';
    scope.Keep(flags) |= 0x01;
    EXPECT_EQ(db.PatchText(), u"4711");
    EXPECT_EQ(std::u16string(column), CLabelDbValues::kFakeColumn);
    EXPECT_EQ(std::u16string(shortColumn), u"__DBF");  // cut to the member, terminated
    EXPECT_EQ(source, '#');
    EXPECT_EQ(flags, 0x11);
    char16_t value[32] = {};
    int error = 0;
    EXPECT_EQ(db.myRequestDataFromDBserver(1, column, value, 32, nullptr, 0, &error), 4);
    EXPECT_EQ(std::u16string(value), u"4711");
  }
  EXPECT_EQ(db.PatchText(), u"before");
  EXPECT_EQ(std::u16string(column), u"Price");
  EXPECT_EQ(std::u16string(shortColumn), u"Qty");
  EXPECT_EQ(source, '!');
  EXPECT_EQ(flags, 0x10);
}

TEST(TestDataScope, AMemberKeptTwiceComesBackAsItWasFirst) {
  LabelFixture fx;
  char source = ' ';
  {
    CTestDataScope scope(*fx.label, u"");
    scope.Keep(source) = '"';
    scope.Keep(source) = '#';
  }
  EXPECT_EQ(source, ' ');
}
