// The rules the Codablock F page checks, as plain functions: what "HIBCC" does to the other
// boxes, the option byte's HIBC bit, the counts and lengths the page reads and steps, the
// size display. A reason is empty when the text passes; otherwise it names the entry.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "designer/datadialogs/RuleTexts.h"

namespace designer::codablock {

using designer::TextOf;

// The boxes while "HIBCC" is checked or clear: HIBC data are one structured block that keeps
// its own layout, so "Structured Data" is off and line breaks are ignored, both fixed, and
// the content comes from the composer only.
struct BoxStates {
  bool composerShown;
  bool structuredChecked, structuredEnabled;
  bool ignoreChecked, ignoreEnabled;
  bool contentReadOnly;
};
BoxStates HibcBoxes(bool hibc, bool structuredChecked, bool ignoreChecked);

// The option byte with the HIBC bit (8) set or cleared; the other bits stay.
std::uint8_t WithHibcBit(std::uint8_t options, bool hibc);

// Module width in dots and symbols per row, typed: a number 1 to 65535 (the field keeps 16
// bits). Any such count of symbols per row is accepted; only the arrows keep 4 to 62.
// The reason names the entry by `entry` in the words `words` reads.
std::u16string ReadCount(std::u16string_view text, std::u16string_view entry, const TextOf& words, int* value);
// One arrow step (+1 or -1): module width never below 1, symbols per row within 4 to 62. A
// value that reads as no number steps from 0; a step past a limit keeps the value.
int StepModuleWidth(int value, int steps);
int StepSymbolsPerRow(int value, int steps);

// Row height and row separator thickness, typed in the label's unit: a length of at least
// 0.1 mm, at most `maxMm10` (the separator keeps 8 bits: 255, the row height 16 bits).
inline constexpr int kMaxRowHeight = 65535, kMaxSeparator = 255;
std::u16string ReadLength(std::u16string_view text, bool metric, std::u16string_view entry, const TextOf& words,
                          int maxMm10, int* mm10);
// The arrows of the two lengths step one millimetre or a tenth of an inch, in display units
// of the unit's decimals.
inline constexpr int kLengthStep = 10;

// The size display: width and height less one, each in the label's unit, joined by " * "
// and followed by a blank and the unit name.
std::u16string SizeText(int widthMm10, int heightMm10, bool metric, std::u16string_view unitName);

// The content as stored: at most 2,728 characters of the edit, its lines broken by CR LF,
// without CR and LF at its end.
inline constexpr int kContentChars = 2728;
std::u16string StoredContent(std::u16string_view typed);

}  // namespace designer::codablock
