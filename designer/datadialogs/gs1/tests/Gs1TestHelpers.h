// What the composer's tests share: the default format characters, FNC1 as text, and the
// row of an AI in the engine's table.
#pragma once
#include <string>
#include <vector>

#include "designer/datadialogs/gs1/Gs1Model.h"
#include "testsupport/TextConvert.h"

namespace gs1test {

inline constexpr designer::gs1::FormatChars kChars = {u'_', u'\\', u'|', u'~', u'^', u'\u00A4'};
inline const std::u16string F1 = u"\u00aa";
inline int Row(const char* ai) { return designer::gs1::RowOfAi(testsupport::text::W(ai)); }

// AIs chosen in order with their data (after the identifier digits), and what OK composes.
struct ComposeChoice {
  const char* ai;
  std::u16string data;
  bool variable;
};
struct ComposeCase {
  const char* name;
  std::vector<ComposeChoice> choices;
  std::u16string data, format;
  bool typeable = true;  // the field edit control takes the data as typed
};

inline std::vector<ComposeCase> ComposeCases() {
  const std::u16string d = u"\u00A4";
  return {
      {"FNC1 only after a field without predefined length, never after the last",
       {{"10", u"ABC", false}, {"17", u"240315", false}, {"21", u"S1", false}},
       F1 + u"(10)ABC" + F1 + u"(17)240315(21)S1",
       F1 + u"(10)ABC" + F1 + u"(17)240315(21)S1"},
      {"00: the last digit becomes the check digit of the first 17",
       {{"00", u"012345600000000009", false}},
       F1 + u"(00)012345600000000005",
       F1 + u"(00)012345600000000005"},
      {"01 and 02 alike",
       {{"02", u"09501101530009", false}, {"37", u"12", false}},
       F1 + u"(02)09501101530003(37)12",
       F1 + u"(02)09501101530003(37)12"},
      {"310: the decimal digit belongs to the identifier",
       {{"310", u"2000123", false}},
       F1 + u"(3102)000123",
       F1 + u"(3102)000123"},
      // 10 and 21 hold the characters of set 82: apostrophes
      {"a variable 7002 gives the alphanumeric character, 10 and 21 apostrophes",
       {{"7002", u"AB1", true}, {"10", u"L", true}, {"21", u"xy", true}},
       F1 + u"(7002)AB1" + F1 + u"(10)L" + F1 + u"(21)xy",
       F1 + u"(7002)\\\\\\" + F1 + u"(10)'" + F1 + u"(21)''"},
      {"a variable 17 without clock: six date characters; a variable 310 digits",
       {{"17", u"240315", true}, {"310", u"2000123", true}},
       F1 + u"(17)240315(3102)000123",
       F1 + u"(17)" + d + d + d + d + d + d + u"(310^)^^^^^^"},
      {"253: its 13 fixed digits as digits, the rest alphanumeric",
       {{"253", u"1234567890128AB", true}},
       F1 + u"(253)1234567890128AB",
       F1 + u"(253)^^^^^^^^^^^^^\\\\"},
      // blanks stand in no position of an AI's mask: they come from padding, never typed
      {"trailing blanks are not composed",
       {{"10", u"AB  ", false}},
       F1 + u"(10)AB",
       F1 + u"(10)AB",
       false},
  };
}

}  // namespace gs1test
