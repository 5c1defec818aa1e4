// Rewriting of built statements before they go to the driver. Statements name tables and
// columns in square brackets whatever the database; the brackets become the driver's own
// identifier quotes.
#pragma once
#include <string>
#include <string_view>

namespace ovn::dbtext {

// Turns every [name] outside quoted literals into the driver's quoted identifier (a quote
// character inside the name is doubled). A doubled bracket outside a name stands for one
// bracket. With an empty quote character the brackets are dropped. Text between
// apostrophes or double quotes is left exactly as it is.
std::u16string QuoteBracketedNames(std::u16string_view sql, std::u16string_view quote);

// For the text file driver: [table].[column] becomes [column] in the column list and in
// the part between FROM and WHERE.
std::u16string RemoveTablePrefixes(std::u16string_view sql);

// True for a statement that only reads (it starts with SELECT, after blanks and opening
// brackets). Only such a statement may run again after a broken link: a write may already
// have reached the database.
bool IsReadStatement(std::u16string_view sql);

// True when `needle` occurs in `text` at a position after its first character.
bool ContainsAfterFirst(std::u16string_view text, std::u16string_view needle);

}  // namespace ovn::dbtext
