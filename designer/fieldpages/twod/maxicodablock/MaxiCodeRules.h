// The rules the MaxiCode page checks, as plain functions over the texts of its edits: the
// postcode against the forms of the country (the engine's postal country table, the one
// the country dialog lists), the country code and class of service, the symbol numbers of
// structured append. A reason is empty when the text passes; otherwise it names the part.
#pragma once
#include <string>
#include <string_view>

#include "designer/datadialogs/RuleTexts.h"

namespace designer::maxicode {

// The names the reasons give the entries (the page's captions), and the language the
// reasons are said in. Each reason begins with its entry's name and ": ".
struct Words {
  designer::TextOf text;
  std::u16string symbolNumber, symbolCount, postcode, country, serviceClass;
};

// The row of the postal country table whose code is the text; -1 when none.
int CountryRow(std::u16string_view code);
// The code text of a row; empty for a row outside the table.
std::u16string CountryCode(int row);
// The input limit of the postcode edit: the longer of the country's postcode forms, 9 for
// a country the table lacks.
int PostcodeLimit(std::u16string_view countryCode);

// Symbol number and number of symbols as the page shows them: 0 shows as 1, and a number
// past the count as the count.
struct Symbols {
  int number = 1, count = 1;
};
Symbols ShownSymbols(int number, int count);
// The typed symbol number and number of symbols: both numbers, the number 1 up to the count.
std::u16string ReadSymbols(std::u16string_view number, std::u16string_view count, const Words& words, Symbols* out);

// A country code or class of service: exactly three digits. `part` names it in the reason.
std::u16string ReadThreeDigits(std::u16string_view text, std::u16string_view part, const Words& words, int* value);

// The mode of a postcode for the country: 2 for a country the table lacks (any non-empty
// postcode); else the form whose length the postcode has, a numeric form taking digits only.
std::u16string PostcodeMode(std::u16string_view countryCode, std::u16string_view postcode, const Words& words,
                            int* mode);

// The whole structured carrier message as typed.
struct Carrier {
  int mode = 2;
  std::u16string postcode;
  int country = 0, serviceClass = 0;
};
std::u16string ReadCarrier(std::u16string_view postcode, std::u16string_view country, std::u16string_view serviceClass,
                           const Words& words, Carrier* out);

// The limit of the message edit: 84 characters beside a structured carrier message, else 94.
int MessageLimit(bool structured);

// What a structured field's mode is without its carrier message: mode 4.
inline constexpr int kMessageOnlyMode = 4;

}  // namespace designer::maxicode
