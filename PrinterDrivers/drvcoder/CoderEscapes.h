// Field text made safe for the coder's records (ESC and VT mean something there), Code 128
// symbol values spelled with their control names, and texts whose data is a date, time, shift
// or day code turned into the coder's own date codes, which the coder fills in as it prints.
// The date items are found by the frame's escape parser.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>
#include <string>
#include <string_view>

#include "PrinterDrivers/drvcoder/CoderSettings.h"
#include "PrinterDrivers/framework/DriverEscapes.h"
#include "PrinterDrivers/shared/Code128Tokens.h"

inline constexpr int kCoderEscapeItems = 40;

// 8-bit text: VT, ESC and the backslash written readable, other control bytes as their number.
std::string CoderEscapeText(std::string_view text);
// UTF-8 text for a Unicode font: Latin-1 as bytes under the same rules, the rest by code.
std::string CoderEscapeTextUnicode(std::string_view utf8);
// Code 128 as the coder reads it: its control symbols by name ("\<C128_FNC1>"), data bytes
// escaped as above, pairs as two digits.
extern const Code128Notation kCoderCode128Notation;

// What the engine tells about dates (its requests 14, 15, 16 and 28); empty members give
// the fallbacks.
struct CoderDateHost {
  std::function<bool()> weekRule;
  std::function<std::string(std::string_view parameter)> weekdayInitials;  // 7 letters
  std::function<std::string()> dayCodes;                                   // 7 letters
  std::function<std::string()> shiftCodes;
};

enum CoderDateClass : int {
  kCoderNoDate = 0,
  kCoderOlderDate = 1,
  kCoderOlderTime = 2,
  kCoderDateItems = 3,
  kCoderDateRuleFirst = 4,
  kCoderShift = 5,
  kCoderDateRuleBehind = 6,
};

// The date state of a text field: its items and, for the older syntax, the order,
// separator and day offset it read.
struct CoderDateText {
  DriverEscapeItem items[kCoderEscapeItems];
  int count = 0, dateItems = 0;
  RollOverSettings rule;
  int order = 0, dayOffset = 0;
  char separator = '/';
  bool julian = false;
};

// The firmware levels: from 520 separators and day offsets, from 600 date items (both without
// a firmware version given).
bool CoderFirstDateLevel(const CoderSettings& s);
bool CoderSecondDateLevel(const CoderSettings& s);

// The text's class; an older-syntax date or time empties the text (the coder prints it).
int ClassifyCoderDateText(const CoderSettings& s, std::string& text, CoderDateText* out);
bool ValidateCoderDateItems(const CoderSettings& s, const CoderDateText& d, bool* hasRule, bool* hasShift);

struct CoderDateCodes {
  std::string codes, parameters;
};
// Form 1: "F" and the day, month and year offsets (the newer set's "VD"); form 0: VT, the
// last offset's unit digit and the offset (the older "T").
CoderDateCodes BuildCoderDateCodes(const CoderSettings& s, const CoderDateText& d, int form, const CoderDateHost& host);
std::string FormatCoderResetRule(const RollOverSettings& rule);

bool IsOlderCoderTime(std::string_view text);
// Reads the day offset (removing it from the text), order and separator into `out`.
bool IsOlderCoderDate(const CoderSettings& s, std::string& text, CoderDateText* out);
