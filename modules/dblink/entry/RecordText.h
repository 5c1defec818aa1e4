// Record texts: a record's values joined with a separator, quoting the values that would
// otherwise be taken for more than one.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dblink {

// Appends one value (with the separator in front unless it is the first).
void AppendRecordValue(std::u16string& record, std::u16string_view value, char16_t separator, bool first);
// Quotes the value that ends the record from `start` when it needs quotes, for a value
// that was written straight into the record.
void QuoteRecordValue(std::u16string& record, std::size_t start, char16_t separator);
// The values of a record text.
std::vector<std::u16string> SplitRecordText(std::u16string_view record, char16_t separator);

}  // namespace dblink
