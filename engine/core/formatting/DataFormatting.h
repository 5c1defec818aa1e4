// Applies a data formatting rule to a field's text: decimals and thousands grouping for
// numbers, a fixed length (cut or padded), a prefix and a suffix.
#pragma once
#include <string>
#include <string_view>

#include "engine/core/formatting/FormattingRule.h"

class CDataFormatting {
 public:
  enum Result {
    kFormatted = 0,
    kBadThousandsSeparator = -1,
    kBadDecimalSeparator = -2,
    kSameSeparators = -3,
    kMisplacedThousandsSeparator = -4,
    kNotADigit = -5,
    kCut = -6,
    kNoMemory = -1000,
  };

  virtual ~CDataFormatting() = default;

  // Formats input into output (size counts the terminator; the text is cut to fit) and
  // returns a Result. For -1 to -5 the output is the input unchanged.
  static int FormatData(const ADVANCED_FORMATTING_RULE& rule, const char16_t* input, char16_t* output, int size);
  static int FormatData(const ADVANCED_FORMATTING_RULE& rule, std::u16string_view input, std::u16string& output);

  // Index of the character's last occurrence, -1 when none.
  static int SearchBackwardsForSeparator(char16_t c, std::u16string_view text);
};
