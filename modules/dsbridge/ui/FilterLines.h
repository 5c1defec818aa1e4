// The filter text as the filter page shows it: condition lines ("   " before a column, an
// operator and a value) and connector lines ("AND", "OR", "NOT", "(", ")").
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace dsbridge {

inline constexpr std::u16string_view kFilterLinePrefix = u"   ";

// The lines of a filter text. A condition runs from "[" to a connector word (in capitals
// only), a parenthesis or the end, outside quotes and brackets; a doubled quote stays inside
// its value.
std::vector<std::u16string> SplitFilterLines(std::u16string_view filter);
// The lines trimmed of spaces and tabs, empty ones left out, joined by one space (none
// after "(" or before ")").
std::u16string JoinFilterLines(const std::vector<std::u16string>& lines);
// A value as the column's SQL type writes it in a condition: text types, wide ones too, in
// quotes (quotes inside doubled), dates and times between "#", anything else as it stands.
std::u16string QuoteFilterValue(int sqlType, std::u16string_view value);
std::u16string TrimSpacesTabs(std::u16string_view text);

}  // namespace dsbridge
