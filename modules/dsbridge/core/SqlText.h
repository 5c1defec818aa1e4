// The text forms of a data-source definition and the statements built from them. Names
// stay in brackets (the source turns them into the driver's quotes when it runs the
// statement); caller values never enter a statement's text: each becomes a "?" and a
// term that says which column's type it takes.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace dsbridge {

// The bracketed tokens of a text in order, each with its brackets.
std::vector<std::u16string> BracketedTokens(std::u16string_view text);

// One entry of a select list: its first two bracketed tokens (table and column), empty
// when missing.
struct SelectEntry {
  std::u16string table;
  std::u16string column;
};
// The entries between commas (a comma inside brackets belongs to its name).
std::vector<SelectEntry> SelectEntries(std::u16string_view selectList);

// The distinct tables of a select list joined by ", "; the number of them (0: no token).
int DeriveTables(std::u16string_view selectList, std::u16string& out);

// The values of a value list: one more than it has separators; an empty list holds one
// empty value.
std::vector<std::u16string> SplitValues(std::u16string_view values, std::u16string_view separator);

// Without the characters of `chars` at both ends.
std::u16string TrimChars(std::u16string_view text, std::u16string_view chars);

// List fields: the 0-based field of a list separated by `separator`, blanks trimmed
// (empty when missing; a negative index gives the first).
std::u16string GetListField(std::u16string_view text, int index, char16_t separator);
// The list with field `index` replaced, separators appended first when it has fewer.
std::u16string SetListField(std::u16string_view text, int index, char16_t separator, std::u16string_view value);
// The 1-based item of a "," list; false when it is empty.
bool GetListItem(std::u16string_view text, int number, std::u16string& out);

// A value of a write: the position of its column in the select list (which gives its
// type) and the value itself.
struct WriteTerm {
  int position = 0;
  std::u16string value;
};
struct BuiltWrite {
  std::u16string text;
  std::vector<WriteTerm> terms;
};

BuiltWrite BuildInsert(std::u16string_view selectList, std::u16string_view values, std::u16string_view separator);
BuiltWrite BuildDelete(std::u16string_view selectList, std::u16string_view values, std::u16string_view separator);
BuiltWrite BuildUpdate(std::u16string_view selectList, std::u16string_view keyValues, std::u16string_view newValues,
                       std::u16string_view separator, std::u16string_view keyColumns);
// The row condition of a binary value: the select-list entries of the binary column's
// table against the key values. False when the column reference has no two tokens.
bool BuildBinaryRead(std::u16string_view selectList, std::u16string_view binaryColumn, std::u16string_view keyValues,
                     std::u16string_view separator, BuiltWrite& out);
bool BuildBinaryWrite(std::u16string_view selectList, std::u16string_view binaryColumn, std::u16string_view keyValues,
                      std::u16string_view separator, BuiltWrite& out);

// "SELECT <list> FROM <from>[ WHERE <filter>]".
std::u16string BuildSelect(std::u16string_view selectList, std::u16string_view from, std::u16string_view filter);
// "SELECT COUNT(*) FROM <tables>[ WHERE <filter>];"
std::u16string BuildCount(std::u16string_view tables, std::u16string_view filter);

}  // namespace dsbridge
