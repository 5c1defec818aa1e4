// The parts of a field record the labeller fills in itself: counters it counts, the date
// markers it fills from its clock, and the RFID command written at the end of a label.
// Plain text in, plain text out, so that the field writers and their tests share them.
#pragma once
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kRs485MaxCounters = 10;
inline constexpr int kRs485MaxCounterDigits = 10;

struct Rs485Counter {
  int number = -1;         // 0-9; -1 when no counter was made
  int digits = 0;          // of the run replaced by the marker
  std::size_t start = 0;   // of that run in the data
  std::string definition;  // the line to send first; empty when an earlier one is reused
};

// The counter of a field's data: the run of "^" in the mask, or without a mask the data's
// trailing digits (at most the last ten). `defined` holds the label's definitions, each from
// the character after its number; a new one is added while fewer than ten are.
Rs485Counter Rs485DefineCounter(std::string_view data, std::string_view mask, int step, int argument,
                                std::vector<std::string>& defined);
// The data with the counter's digits replaced by its marker "{N<n>}".
std::string Rs485InsertCounterMarker(std::string_view data, const Rs485Counter& counter);

struct Rs485Dates {
  std::string text;                // with the markers in place of the placeholders
  std::vector<std::string> lines;  // the offset lines to send before the field
  bool found = false;
};
// "<<d...>>" placeholders as the labeller's date markers "{Dy}" ("{Ey}" in a placeholder
// with an offset); any other "<<" goes with the character after it.
Rs485Dates Rs485ConvertDatePlaceholders(std::string_view text);

// Sub-code 2: the engine's special characters as the labeller's own, in place.
void Rs485ConvertSpecialChars(std::string& text);

struct Rs485RfidRequest {
  int tagType = 0, firstBlock = 0;
  bool hex = false, second = false;
  std::string data;
};
// The block size of a tag type, its limits word, and the command line of a request.
int Rs485RfidBlockSize(int tagType);
unsigned Rs485RfidLimits(int tagType);
std::string Rs485RfidLine(const Rs485RfidRequest& request);
