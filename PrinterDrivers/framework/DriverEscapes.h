// Date and time placeholders in printer texts: "<<d...>>" escapes whose parts the printer
// fills in from its own clock, and the roll-over settings that go with them.
#pragma once
#include <cstddef>
#include <cstdint>

inline constexpr int kEscapeArgumentChars = 29;
inline constexpr int kEscapeTextChars = 91;

struct DriverEscapeItem {
  int kind = -1;   // -1 plain text, else the placeholder kind
  int offset = 0;  // "+n" / "-n" after the placeholder
  char argument[kEscapeArgumentChars + 1] = {};
  char text[kEscapeTextChars + 1] = {};
  std::uint8_t position = 0;  // start in the input
};

struct RollOverSettings {
  bool present = false;
  int kind = 0;  // 0 daily, 1 weekly, 2 monthly
  bool flag = false;
  int day = 1;  // day of the month (monthly) or weekday (weekly)
  int hour = 0;
  int minute = 0;
};

enum : int { kRollOverDaily = 24, kRollOverWeekly = 25, kRollOverMonthly = 26 };

// The placeholder at `at`: its kind (-1 none), the characters it used, its argument and
// offset.
int ExpandDatePlaceholders(const char* at, int* used, char* argument, int* offset);

// Splits a text into plain and placeholder items (at most `capacity`). Returns the number
// of items when at least one date placeholder (kinds 0-23) was found, else 0.
int ParseDriverEscapes(const char* text, DriverEscapeItem* items, int capacity, int* dateCount, int* offsetFlag,
                       RollOverSettings* rollOver = nullptr);

// Skips spaces and reads one token: a double-quoted run without its quotes, or up to a
// space, "=" or the end. Returns the rest of the text.
const char* ReadDriverToken(char* token, std::size_t size, const char* text);
