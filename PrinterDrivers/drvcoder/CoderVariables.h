// Data the coder makes itself in the newer command set: counters ("VC"), dates ("VD") and
// values the operator enters ("VI"), declared before the field record that names them; the
// "|"-separated variable descriptions, the masks that mark counting digits ("^") and entered
// characters ("_"), and the placeholder text the designer shows for such fields.
#pragma once
#include <string>
#include <string_view>

inline constexpr int kCoderMostVariables = 100;

struct CoderVariable {
  std::string name, prompt, prefix, suffix, defaultText;
  char pad = 0;  // 0: no padding
  int length = 0, maxLength = 0;
  int padSide = 0;  // 0 left, 1 right
};

// "|prompt|prefix|default|suffix|length|maximum|pad|side|"; false for a text that is none.
bool ParseCoderVariableDescription(std::string_view text, CoderVariable* out);
// "VI" and the variable's fields, without the record's ESC.
std::string CoderVariableRecord(const CoderVariable& v);
// The prefix, the default text padded to the length, the suffix.
std::string ComposeCoderVariableText(const CoderVariable& v);

struct CoderCounterParts {
  std::string prefix, digits, suffix;
};
// The text cut where the mask has its run of '^'.
CoderCounterParts SplitCoderCounterMask(std::string_view text, std::string_view mask);
// The mask's text before its first '_' and the length of that run (0: no '_').
int SplitCoderVariableMask(std::string_view mask, std::string* before);
int CoderAllNines(int digits);

struct CoderCounter {
  std::string name;
  char trigger = 'S';
  int start = 0, end = 0, step = 1, repeat = 0;
  char pad = '0';  // 0: no padding
  int digits = 0;
  std::string prefix, suffix;
};
// The last value: start + step x (quantity - 1) up to 9999999 when the job's quantity is
// known, else all nines of the digits (0 for a step that does not count up); never below 0.
int CoderCounterEnd(int start, int step, int quantity, int digits);
std::string CoderCounterRecord(const CoderCounter& c);

// Font 106 (OCR) prints the characters 32 to 95 alone.
bool CoderOcrKeeps(int font, char c);

// The text the designer shows for a variable field (measuring: as wide as it may print).
struct CoderPreviewInput {
  int type = 0;  // the field's font or kind; 0 does nothing
  bool newCommandSet = false, measuring = false;
  std::string dataName, mask;
};
std::string CoderPreviewText(const CoderPreviewInput& in, std::string text);
