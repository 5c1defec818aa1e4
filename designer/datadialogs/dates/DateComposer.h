// The date block of a field's data text, "prefix<<d...>>", as the date composer builds it:
// parsed into a list of items (codes, offsets, fixed text) and composed back. The dialog
// only shows these functions at work.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <vector>

class CDates;

namespace designer::dates {

// What the Property button opens for a code.
enum class Property { None, YearFormat, NameFormat, DayCode, Julian };

// One entry of the auto-code list.
struct AutoCode {
  int name;          // language text of the entry's name; 0: shown as `shown`
  int description;   // language text of its description; 0 none
  int type;          // the code type appended; -1 fixed text
  const char16_t* text;   // the text appended
  const char16_t* shown;  // the name of a separator entry
};
std::span<const AutoCode> AutoCodes();  // the 24 entries, in list order

// One row of the code table: the code, its type, the auto-code entry it is listed under,
// its property dialog and the language text of its offset unit (0: no offsets).
struct CodeRow {
  const char16_t* code;
  int type;
  int entry;  // -1: rollover codes
  Property property;
  int unit;
};
const CodeRow* CodeOfType(int type);

inline constexpr int kFixedText = -1;
inline constexpr std::size_t kItemChars = 39, kLanguageChars = 9, kComposedChars = 200;

struct Item {
  int type = kFixedText;       // the code type; kFixedText for fixed text and offsets
  std::u16string text;         // as composed: the code (and language), "+2", or "\"..\""
  std::u16string language;     // between "(" and ")" of the text
  int entry = -1;              // the auto-code entry it is listed under; -1 an offset or own text
  bool operator==(const Item&) const = default;
};

struct DateText {
  std::u16string prefix;     // everything before the first "<<"
  bool rollover = false;     // "Rollover Date"
  std::u16string rolloverCode;  // as parsed ("RW110630"); empty: composed from the settings
  std::vector<Item> items;
};

// Splits a data text; `dates` tells codes from text.
DateText Parse(const std::u16string& data, CDates& dates);
// prefix + "<<d" + rollover code + items + ">>"; the rollover code as parsed, else from the
// settings of `dates`.
std::u16string Compose(const DateText& text, const CDates& dates);
// The rollover code of the program's date change settings.
std::u16string RolloverCodeOf(const CDates& dates);

// How an item shows in the composed list.
bool IsOffset(const Item& item);
bool AllowsOffset(const Item& item);

// The letter of the Julian codes for the Julian settings: normal or special day count (mode
// 0 or 1), offsets added with modulo 365 or plainly (add mode 0 or 1).
char16_t JulianLetter(int mode, int addMode);
// The item of an auto-code entry; a Julian code takes `julianLetter` when given, keeping
// its length.
Item ItemOfEntry(int entry, std::optional<char16_t> julianLetter = std::nullopt);
// Own text: listed in single quotes, stored in double quotes (at most 15 characters typed).
Item TextItem(const std::u16string& typed);

// Inserts before `before` (the end for -1 or past it); the index it took.
int Insert(DateText& text, Item item, int before = -1);
// Removes the item and the offset that then takes its place.
void Delete(DateText& text, int index);

enum class OffsetResult { Changed, Refused };
// "Add" (`sign` +1) or "Subtract" (-1) on the code at `index`: an empty text or a value
// above 999 is refused and changes nothing; an offset following the code is replaced, a
// value of 0 only removes it.
OffsetResult SetOffset(DateText& text, int index, const std::u16string& typed, int sign);
// The digits of the offset that follows the code at `index`, "0" when none.
std::u16string OffsetShown(const DateText& text, int index);

// The code letters of `oldText` replaced by `newCode`, each new letter taking the case of
// the old letter at its place (beyond the old length: of the old last letter); a language
// in parentheses kept.
std::u16string RewriteCode(const std::u16string& oldText, const std::u16string& newCode);

}  // namespace designer::dates
