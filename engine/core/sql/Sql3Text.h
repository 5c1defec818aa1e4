// Placing names and values into SQL statements.
#pragma once
#include <string>
#include <string_view>

namespace sqltext {

// A value placed between apostrophes in a statement: every apostrophe doubled.
std::u16string DecorateSQLite3Data(std::u16string_view text);
// A table or column name as an SQL identifier: in back-quotes, inner back-quotes doubled,
// so that no name can end the identifier or fall back to a string literal.
std::u16string QuoteIdentifier(std::u16string_view name);

// The signed decimal number of a text (the shared reader), with its digit count.
int ParseInt(std::u16string_view text, int* digits = nullptr);
// A row id: an optionally signed decimal of up to 64 bits, blanks around it allowed;
// false for anything else (a value out of range included).
bool ParseRowId(std::u16string_view text, long long* row);
// A column default placed after DEFAULT: a blob literal X'..' (pairs of hex digits)
// as written, anything else as a text literal, so that no default can add SQL.
std::u16string BlobDefault(std::u16string_view text);

}  // namespace sqltext
