// Codablock F: a stack of Code 128 rows, each with START A, a subset selector and a row
// indicator before its data columns; fillers pad the rows, and the last row carries the two
// symbol check characters K1 and K2. Rows are Code 128 symbol-character strings (the byte
// codes of modules/barcode/BarcodeEngine/BarcodeEngine.h), so the engine's Code 128 drawer
// draws each row and adds its modulo-103 check and stop pattern.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace codablock {

constexpr int kMinRows = 2;
constexpr int kMaxRows = 44;
constexpr int kMinColumns = 2;     // the check characters share the last row's last two columns
constexpr int kMaxColumns = 119;   // 44 rows of columns + 5 bytes fill 5456 bytes
constexpr int kRowExtraBytes = 5;  // START A, selector, indicator, STOP, end mark
constexpr int kMaxGs1TextBytes = 2737;
constexpr unsigned char kTextFnc1 = 170;  // FNC1 in the 8-bit text

// Symbol-character bytes the encoder writes.
constexpr unsigned char kFnc1 = 236, kShift = 230, kCodeC = 231, kCodeB = 232, kCodeA = 233, kFnc4B = 234, kFnc4A = 235,
                        kStartA = 240, kStop = 243, kNul = 254, kEnd = 255;
constexpr unsigned char kPairBase = 128;

enum CodeSet : int { kSetA = 1, kSetB = 2, kSetC = 3 };

// The encoded rows: rows * (columns + 5) bytes, each row ending with STOP and 255.
struct Rows {
  int rows = 0;
  int columns = 0;
  std::vector<unsigned char> bytes;
  const unsigned char* Row(int r) const {
    return bytes.data() + std::size_t(r) * std::size_t(columns + kRowExtraBytes);
  }
};

// Fills the rows from 8-bit text (170 = FNC1); gs1 puts FNC1 first. Answers the number of
// rows, 0 when the text is empty, needs more than 44 rows, holds a NUL, the column count is
// outside 2 to 119, or (with gs1) the text is longer than 2736 bytes.
int EncodeCodablockData(Rows& out, std::string_view text, bool gs1, int columns);

// The steps, exposed for their tests.
int GetNextContiguousDigits(std::string_view text);
CodeSet CalcRowSubsetSelector(std::string_view text);
// Symbols of one step at the start of text in set `set`; consumed and next set out. free:
// data columns still free in the row.
int ProcessNext(CodeSet set, std::string_view text, int free, unsigned char* symbols, int* consumed, CodeSet* next);
unsigned char GetFillerSymbol(CodeSet* set);
// Row indicator byte of row `row` of `rows` in a row that begins in `set`.
unsigned char CalcRowSelector(int row, CodeSet set, int rows);
// A check (or indicator) value 0-85 coded in a set: a digit pair in set C, else the
// character of the Codablock table (values K+64, K-32, K-22).
unsigned char GetChecksumCharSymbolValue(int value, CodeSet set);
// Code 128 value of a symbol-character byte; -1 for none.
int GetSymbolValue(unsigned char b);
// The byte of a Code 128 value (0-95) in set A or B; a pair byte in set C.
unsigned char GetAsciiFromSymbolValue(int value, CodeSet set);
// Value of two digit characters; -1 when either is no digit.
int dec2In(const char* two);
int GetNoDigitsAtStartOfString(std::string_view text);

// Symbol size in modules: 11 per column + 57 wide (start, selector, indicator, check, stop).
inline int SymbolModulesWide(int columns) { return 11 * columns + 57; }

}  // namespace codablock
