// The program-wide date settings of the settings file (`Ovn.ini`): date change, first day,
// Julian modes, day codes, own spellings of day and month names, and shifts. Each writer is
// a small function over the profile functions; the dialogs only call them.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace designer::dates {

struct DateChangeSettings {
  int mode = 0;          // 0 daily, 1 weekly, 2 monthly
  int minutes = 0;       // change time, minutes after midnight
  bool delayed = false;  // keep the current date until the change time
  int weekday = 1;       // 1 Monday ... 7 Sunday
  int day = 1;           // day of the month, 1 to 31
  bool mondayFirst = true;
  int julianMode = 0;
  int julianAddMode = 0;
  bool operator==(const DateChangeSettings&) const = default;
};

DateChangeSettings ReadDateChange(const std::u16string& file);
// `DateChange`, `FirstDay` and `Julian`, each value a decimal number (the time as
// hours * 100 + minutes).
bool WriteDateChange(const std::u16string& file, const DateChangeSettings& settings);
bool WriteJulian(const std::u16string& file, int mode, int addMode);

// "HH:MM" with hours 00 to 23 and minutes 00 to 59: the minutes after midnight.
std::optional<int> ParseClockTime(const std::u16string& text);
std::u16string ClockText(int minutes);  // "%02d:%02d"

// --- Day codes -----------------------------------------------------------------------------
// The day code of weekdays 1 (Monday) to 7, "A" to "G" by default.
std::array<char16_t, 7> ReadDayCodes(const std::u16string& file);
bool WriteDayCodes(const std::u16string& file, const std::array<char16_t, 7>& codes);
// The weekday (1 Monday ... 7 Sunday) shown in row `row` (0-based) of a list of the seven
// days in the order of the first-day setting.
int WeekdayOfRow(int row, bool mondayFirst);

// --- Own spellings ---------------------------------------------------------------------------
struct OwnSpelling {
  int number;
  std::u16string alias;
};
// The own spellings of days (or months) that have an alias, by number.
std::vector<OwnSpelling> ReadOwnSpellings(const std::u16string& file, bool months);
// The marker a name code carries for own spelling n: "ini" + n.
std::u16string OwnSpellingMarker(int number);
// A new own spelling: the count goes up by one and the alias takes the new number, the
// names go to section alias + "/Days" ("Day" 1 to 7, Monday first) or "/Months"; the
// number, or 0 when the alias cannot be a section name or is taken already.
int CreateOwnSpelling(const std::u16string& file, bool months, const std::u16string& alias,
                      const std::vector<std::u16string>& names);
// An existing one saved again, maybe under a new alias (the old section goes).
bool SaveOwnSpelling(const std::u16string& file, bool months, int number, const std::u16string& oldAlias,
                     const std::u16string& alias, const std::vector<std::u16string>& names);
// Deletes own spelling `number` when its key still holds `alias`: its section goes, the
// later ones move one number down, the key of the old last number goes and the count
// drops by one. False when the alias no longer matches.
bool DeleteOwnSpelling(const std::u16string& file, bool months, int number, const std::u16string& alias);
// Whether an alias can name a section of its own: not empty, no "[", "]", "=", ";", "/" or
// line break, and no blanks around it.
bool IsValidAlias(const std::u16string& alias);

// --- Shifts ---------------------------------------------------------------------------------
inline constexpr int kMaxShiftRows = 6;
inline constexpr int kShiftCodeChars = 8;

struct ShiftRow {
  std::u16string code;
  std::u16string start;  // "HH:MM"
};
// Why a list of shift starts cannot be stored: the row of the first wrong start and the
// reason (a time that does not exist, a start equal to another, or out of order).
struct ShiftProblem {
  int row;
  enum Kind { BadTime, Duplicate, OutOfOrder } kind;
};
std::optional<ShiftProblem> CheckShiftStarts(const std::vector<ShiftRow>& rows);
// No rows: the whole `Shifts` section goes. Otherwise `NumberOfShiftCodes`, and for each row
// n `ShiftName`n and `ShiftStart`n (HHMM). Keys of higher numbers stay as they are.
bool WriteShifts(const std::u16string& file, const std::vector<ShiftRow>& rows);
// The rows the section defines.
std::vector<ShiftRow> ReadShifts(const std::u16string& file);

}  // namespace designer::dates
