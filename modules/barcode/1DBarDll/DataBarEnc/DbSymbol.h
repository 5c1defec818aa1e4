// Module patterns of GS1 DataBar symbols: rows of modules (1 dark) for bars and separators.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace databar {

struct Row {
  std::vector<std::uint8_t> modules;
  bool separator = false;
};

struct Pattern {
  int width = 0;  // modules
  std::vector<Row> rows;
};

// Element widths of a value (ISO/IEC 24724 width algorithm).
void Widths(int value, int modules, int elements, int maxWidth, bool noNarrow, int* out);

// Appends elements, starting with a space when `dark` is false.
void AppendElements(std::vector<std::uint8_t>& row, const int* widths, int count, bool dark);

// The 46 element widths of an Omnidirectional symbol for a 13-digit value (linkage added).
void OmniWidths(std::uint64_t value, int* total, int& rightCheck);
Pattern OmniPattern(std::uint64_t value, int variant);  // 0 omni, 1 truncated, 2 stacked, 3 stacked omni

Pattern LimitedPattern(std::uint64_t value);

// Expanded. An element string holds the identifiers and values of its fields, byte 170
// (FNC1) after each variable-length field but the last.
struct AiField {
  std::string ai;     // the identifier's digits as the table names it ("01", "310")
  std::string value;  // the rest of the element, fixed digits of the identifier first
  bool variable = false;
};
// Encodation method 1 to 14 of ISO/IEC 24724 for a list of fields (2: general purpose).
int ChooseMethod(const std::vector<AiField>& fields);
std::string ElementString(const std::vector<AiField>& fields);
// The bit string ('0'/'1', the linkage bit first, padded to whole symbol characters);
// false when the data cannot be carried or needs more than 21 data characters.
// segmentsPerRow 0: one row.
bool ExpandedBits(std::string_view elements, int method, bool linkage, int segmentsPerRow, std::string& bits);
Pattern ExpandedPattern(const std::string& bits, int segmentsPerRow);
// The element widths of an Expanded symbol laid out in rows of `columns` segment pairs.
Pattern StackExpanded(const std::vector<int>& elements, int dataChars, int columns);

}  // namespace databar
