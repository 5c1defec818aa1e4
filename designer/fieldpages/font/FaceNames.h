// The TrueType faces the font page lists: the installed families fontconfig reports, and
// the Windows names stored labels carry (Arial, Times New Roman, Courier New, Tahoma),
// which fontconfig resolves to the metric-compatible families the set-up installs.
#pragma once
#include <string>
#include <vector>

class CLabel;

namespace designer {

// Sorted, without the "::" character set entries.
std::vector<std::u16string> TrueTypeFaces(CLabel& label);

struct CharsetEntry {
  int charset;
  std::u16string name;
};
// The character sets other than the default that the face covers, from the list's "::"
// entries (the writing systems fontconfig reports for the family).
std::vector<CharsetEntry> CharacterSetsOf(CLabel& label, const std::u16string& face);

// The family fontconfig picks for a face name.
std::u16string ResolvedFamily(const std::u16string& face);

}  // namespace designer
