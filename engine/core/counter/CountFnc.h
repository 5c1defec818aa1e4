// Counting on a text: every counter position counts in its own radix (10 for a digit, 26
// for a letter, which keeps its case), so 0099 + 1 gives 0100 and AZ9 + 1 gives BA0.
// Other characters stay where they are and take no part in counting.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CCountFnc {
 public:
  static constexpr int kMaxCounterLength = 40;

  // Format characters that mark counter positions: "^" (digit) and "\" (letter or digit).
  static int IsCountFormatChar(char16_t c);

  // Finds the last run of counter format characters in the format (without its last
  // character when ignoreLast is set): start and length of the run, and the data's
  // characters at those places as the counter text. 0 on success; -1 for an empty format,
  // no run, or a run longer than 40.
  static int GetAutoValue(int* start, int* length, std::u16string_view format, std::u16string_view data, int ignoreLast,
                          std::u16string& counter);
  // The same with the counter text as a view into data.
  static int GetAutoValue(int* start, int* length, std::u16string_view format, std::u16string_view data, int ignoreLast,
                          std::u16string_view& counter);

  // Add or subtract the step in place. The counter wraps around at its ends (999 + 1 gives
  // 000); the result is 1 when the value fitted and 0 when it wrapped, so that callers can
  // refuse to repeat a serial number. A negative step counts the other way.
  static int AddString(std::u16string& counter, std::int32_t step);
  static int SubtractString(std::u16string& counter, std::int32_t step);
  static int AddString(std::span<char16_t> counter, std::int32_t step);
  static int SubtractString(std::span<char16_t> counter, std::int32_t step);

  // Splits the step into one digit per counter position (radix 10 or 26), from the last
  // position to the first; other positions get 0 and take none of the step. Returns what is
  // left of the step after the first position (0 when it fitted).
  static std::uint64_t MakeDecString(std::u16string_view counter, std::vector<int>& digits, std::uint64_t step,
                                     int length);
};
