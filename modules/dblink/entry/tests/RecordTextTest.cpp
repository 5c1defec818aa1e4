#include <gtest/gtest.h>

#include "modules/dblink/entry/RecordText.h"
#include "platform/text/Codepage.h"

namespace dblink {
namespace {

TEST(RecordText, ValuesSurviveJoinAndSplit) {
  const std::vector<std::vector<std::u16string>> records = {
      {u"a", u"b", u"c"},        {u"", u"", u""}, {u"a|b", u"\"q\"", u"x\"y"}, {u"line1\nline2", u"cr\r", u"|"},
      {u"\"", u"\"\"", u"|\"|"}, {u"plain"},
  };
  for (char16_t sep : {u'|', u',', u'\t', u';'})
    for (const auto& values : records) {
      std::u16string text;
      for (std::size_t i = 0; i < values.size(); ++i) AppendRecordValue(text, values[i], sep, i == 0);
      SCOPED_TRACE(plat::Utf16ToUtf8(text));
      EXPECT_EQ(SplitRecordText(text, sep), values);
    }
  std::u16string text;
  AppendRecordValue(text, u"no quotes", u'|', true);
  AppendRecordValue(text, u"x", u'|', false);
  EXPECT_EQ(text, u"no quotes|x");  // values without special characters stand as they are
}

}  // namespace
}  // namespace dblink
