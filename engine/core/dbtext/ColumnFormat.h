// Column value formats: "N" number formats and "T" text formats that turn a value as the
// database delivers it into the text passed on. Any other format leaves a value as it is.
#pragma once
#include <string>
#include <string_view>

namespace ovn::dbtext {

struct NumberFormatSettings {
  bool leadingZeros = false;
  bool removePoint = false;
  int digits = 0;
  int decimals = 0;
};

struct TextFormatSettings {
  bool toUpper = false;
  bool toLower = false;
  bool upperFirst = false;
  bool upperFirstInWords = false;
  int length = 0;
  char16_t padChar = u' ';
  bool padInFront = true;
};

std::u16string ApplyColumnFormat(std::u16string_view value, const char16_t* format);
std::u16string ApplyColumnFormat(std::u16string_view value, const std::u16string& format);

// `signedFromNumber`: the point-removing form ("U") prints every value, a signed one too,
// from its number (the value text is only trimmed), where otherwise it leaves any value
// that is not a plain unsigned number as it is.
std::u16string FormatNumberValue(std::u16string_view body, std::u16string_view value, double number,
                                 bool signedFromNumber = false);
std::u16string FormatTextValue(std::u16string_view body, std::u16string_view value);

bool ParseNumberFormat(std::u16string_view body, NumberFormatSettings& out);
bool ParseTextFormat(std::u16string_view body, TextFormatSettings& out);
std::u16string BuildNumberFormat(const NumberFormatSettings& s);
std::u16string BuildTextFormat(const TextFormatSettings& s);

}  // namespace ovn::dbtext
