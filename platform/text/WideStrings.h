// Owned wide strings (UTF-16). Casing follows the C locale: only A to Z change.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace ovn {

// Every separator ends one entry (empty entries stay); an empty text gives no entry.
void SplitString(std::vector<std::u16string>& out, std::u16string_view text, char16_t separator);
void SplitText(std::vector<std::u16string>& out, const char16_t* text, char16_t separator);

// Joins into buffer (size counts the terminator). Returns the joined length, or -1 when a
// string did not fit; the buffer then holds the strings joined before it.
int JoinStrings(char16_t* buffer, int size, const std::vector<std::u16string>& list, char16_t separator);
// The strings with the separator between each two.
std::u16string JoinStrings(const std::vector<std::u16string>& list, std::u16string_view separator);

// 0 when equal ignoring the case of A to Z, else 1.
int CompareNoCase(std::u16string_view a, std::u16string_view b);

// Replaces from left to right; inserted text is not searched again.
void ReplaceAll(std::u16string& text, std::u16string_view search, std::u16string_view replacement);

std::u16string ToLower(std::u16string_view text);
std::u16string ToUpper(std::u16string_view text);
// Without leading and trailing white space (space, tab, LF, VT, FF, CR).
std::u16string Trim(std::u16string_view text);
// Without leading spaces.
std::u16string TrimLeadingBlanks(std::u16string_view text);
std::u16string Utf8StringToWide(std::string_view utf8);

bool IsWhiteSpace(char16_t c);

}  // namespace ovn
