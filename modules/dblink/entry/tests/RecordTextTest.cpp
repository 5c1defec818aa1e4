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

// Values of every length up to three times eight characters with one mark at each place,
// and without any: quoted exactly when they hold a mark, and split back whole.
TEST(RecordText, AMarkAnywhereInAValueOfAnyLengthQuotesIt) {
  for (char16_t sep : {u'|', u'\0', u'a'})
    for (char16_t mark : {sep, u'"', u'\r', u'\n'})
      for (std::size_t length = 1; length <= 24; ++length)
        for (std::size_t at = 0; at <= length; ++at) {
          std::u16string value(length, u'x');
          if (at < length) value[at] = mark;
          SCOPED_TRACE(::testing::Message() << int(sep) << " " << int(mark) << " " << length << " " << at);
          std::u16string text = u"first";
          const std::size_t start = text.size() + 1;
          AppendRecordValue(text, value, sep, false);
          const bool quoted = at < length;
          EXPECT_EQ(text[start] == u'"', quoted);
          if (!quoted) {
            EXPECT_EQ(text.substr(start), value);
          }
          EXPECT_EQ(SplitRecordText(text, sep), (std::vector<std::u16string>{u"first", value}));
        }
}

}  // namespace
}  // namespace dblink
