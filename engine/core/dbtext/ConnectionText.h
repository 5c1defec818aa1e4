// Connection-string texts: ODBC quoting of values, splitting into entries, and the
// removal of password entries before a string reaches a log, a screen or an answer.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/WideStrings.h"

namespace ovn::dbtext {

// Equal without regard to the case of A to Z (driver names, keywords and ODBC keys).
inline bool EqualNoCase(std::u16string_view a, std::u16string_view b) { return ovn::CompareNoCase(a, b) == 0; }

// A value as an ODBC attribute value: in braces, with '}' doubled, when it holds ';',
// '{' or '}' or begins or ends with a blank, so that it cannot end its entry or add
// keys; otherwise unchanged.
std::u16string QuoteOdbcValue(std::u16string_view value);
// Always in braces (the driver entry of the forms "Driver={%s}").
std::u16string BraceOdbcValue(std::u16string_view value);
// True when the value can stand in a connection string without braces.
bool IsPlainOdbcValue(std::u16string_view value);

// One entry of a connection string: the key as written (blanks kept) and the raw text
// of the value (braces kept).
struct OdbcEntry {
  std::u16string key;
  std::u16string value;
  bool hasEquals = false;
};
// Splits by the ODBC rules: ';' ends an entry except inside a braced value.
std::vector<OdbcEntry> SplitOdbcEntries(std::u16string_view text);
// The value with its braces removed and doubled '}' made single.
std::u16string UnquoteOdbcValue(std::u16string_view value);

// True for keys that carry a password, whatever their case or the blanks around them:
// PWD, PASSWORD and any key containing PWD, PASSWD or PASSWORD.
bool IsPasswordKey(std::u16string_view key);
// The connection string without its password entries; every kept entry ends with ';'.
std::u16string RemovePasswordEntries(std::u16string_view text);
// The connection string as it may be shown or copied: without empty entries, without the
// "ODBC" marker and program ("APP...") entries, and without every password entry in any
// case, spacing or bracing; every kept entry ends with ';'.
std::u16string ConnectionStringForDisplay(std::u16string_view text);
// The password entries alone, each ending with ';'.
std::u16string PasswordEntries(std::u16string_view text);
// For free text such as a log line: every "<password key> = value" (braced values
// whole) is cut out, wherever it stands.
std::string RedactPasswords(std::string_view line);

// Parts between separators, each trimmed of blanks; empty parts are kept; an empty text
// gives none.
void SplitToStringArray(std::vector<std::u16string>& parts, std::u16string_view text, char16_t separator);
// The ';' list without empty entries and without those that begin with the prefix (case
// counts); each kept entry is followed by ';'.
std::u16string RemoveFromSemicolonList(std::u16string_view list, const char16_t* prefix);

}  // namespace ovn::dbtext
