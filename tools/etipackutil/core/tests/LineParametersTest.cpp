#include <gtest/gtest.h>

#include "tools/etipackutil/core/LineParameters.h"

namespace {

using etipack::FormatLineParameters;
using etipack::ParseLineParameters;

TEST(EtipackLineParameters, ParsesTheFourItemsAndNothingElse) {
  struct Case {
    const char* text;
    const char* formatted;  // null: not parsed
  };
  const Case cases[] = {
      {"9600,E,7,1", "9600,E,7,1"},
      {" 9600 , e , 7 , 1 ", "9600,E,7,1"},
      {"38400,n,8,2", "38400,N,8,2"},
      {"110,o,8,1", "110,O,8,1"},
      {"19200,N,7,2", "19200,N,7,2"},
      {"9600,E,7", nullptr},
      {"9600,E,7,1 B", nullptr},
      {"9601,E,7,1", nullptr},
      {"57600,N,8,1", nullptr},
      {"9600,M,8,1", nullptr},
      {"9600,N,6,1", nullptr},
      {"9600,N,8,3", nullptr},
      {"9600,N,8,1,", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto word = ParseLineParameters(c.text);
    ASSERT_EQ(word.has_value(), c.formatted != nullptr);
    if (word) EXPECT_EQ(FormatLineParameters(*word), c.formatted);
  }
}

TEST(EtipackLineParameters, TheWordKeepsItsFieldsInTheirBits) {
  // rate index 7 (9600) in bits 5-8, even parity 3 in bits 3-4, one stop bit, seven data bits 2
  EXPECT_EQ(*ParseLineParameters("9600,E,7,1"), (7u << 5) | (3u << 3) | 2u);
  EXPECT_EQ(etipack::DefaultLineWord(), (9u << 5) | 4u | 3u);
  EXPECT_EQ(FormatLineParameters(etipack::DefaultLineWord()), "38400,N,8,2");
}

}  // namespace
