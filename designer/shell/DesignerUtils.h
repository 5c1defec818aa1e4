// Small stateless helpers of the designer's windows: string and character functions,
// arrow keys on a turned label, the combo box choice by a number, picture names, printer
// configurations by name, and the data formatting error texts.
#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class IPrinterStore;

namespace designer {

// Virtual keys of the arrows, and the order in which a quarter turn moves them.
inline constexpr int kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40;
inline constexpr std::array<int, 4> kArrowTurn = {kKeyLeft, kKeyDown, kKeyRight, kKeyUp};
// A key of the table moves `turns` places on (wrapping); any other key, or turns outside
// 0 to 3, is returned unchanged.
int RotateArrowKey(int key, const std::array<int, 4>& table, int turns);

// "0"-"9", "A"-"F", "a"-"f" give 0 to 15; anything else -1.
int HexCharToValue(char16_t c);
char16_t ToUpperCharW(char16_t c);
// The first position of the pattern in the text (both taken up to 8000 characters), in
// upper case unless `caseSensitive`.
std::optional<std::size_t> FindSubString(std::u16string_view text, std::u16string_view pattern, bool caseSensitive);
// The pieces between the separators, empty pieces included; none for an empty text.
std::vector<std::u16string> SplitStringToArray(std::u16string_view text, char16_t separator);
// The text before the first separator and the rest after it; without a separator: an empty
// part and the whole text as rest, false.
bool SplitAtChar(std::u16string& before, std::u16string& rest, std::u16string_view text, char16_t separator);
// The characters before the separator; the position after it, or none at the end.
std::optional<std::size_t> GetNextToken(std::u16string& token, std::u16string_view source, std::size_t from,
                                        char16_t separator);
void PadRightWithSpaces(std::u16string& text, std::size_t length);
void RemoveCharacters(std::u16string& text, std::u16string_view set);
void TrimRightA(std::string& text);
std::size_t TrimmedLengthA(std::string_view text);
// Cuts the name before ".d32" (in any case).
void RemoveDriverExtension(std::u16string& name);

// The entry a combo box selects for a text: the first entry that begins with it (in any
// case); else, when the text is a number, the first entry whose leading number is at least
// that, else the last; none otherwise. An entry's leading number must end at a blank or at
// its end ("15mm" has none).
std::optional<int> ChooseComboEntry(const std::vector<std::u16string>& entries, std::u16string_view text);
// The leading number of a text as `ChooseComboEntry` reads it.
std::optional<long> LeadingNumber(std::u16string_view text);

// A picture name without extension gets ".bmp", ".jpg" or ".pcx", the first whose file
// exists in `folder` (a name with a folder of its own is taken as it is). A name with an
// extension (a "." not followed by another ".") stays.
void CompleteGraphicFileName(std::u16string& name, const std::u16string& folder);

// The first printer configuration at or after `start` whose name equals `name` in any
// case; -1 when there is none (never a valid slot).
int FindPrinterConfigIndex(const IPrinterStore* printers, int start, std::u16string_view name);

// Text 933, " - " and the code's text for the codes -1 to -6 and -1000; empty otherwise.
std::u16string GetDataFormattingErrorText(int code, const std::function<std::u16string(int)>& textOf);
// Each row: the language text, "(", the pattern, ")|", the pattern, "|".
struct FilterRow {
  int text;
  const char16_t* pattern;
};
std::u16string BuildFileFilter(const std::vector<FilterRow>& rows, const std::function<std::u16string(int)>& textOf);

// The colour pairs a field highlighted with a number is drawn in: numbers 2 to 200.
class MultiHiliteColors {
 public:
  struct Pair {
    unsigned first = 0, second = 0;
  };
  bool Set(int number, unsigned first, unsigned second);
  Pair Get(int number) const;

 private:
  std::array<Pair, 201> pairs_{};
};

}  // namespace designer
