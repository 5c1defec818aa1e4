#include "engine/barcodefields/CodablockEncoder.h"

#include <string>

#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"

namespace codablock {
namespace {

bool IsDigit(unsigned char b) { return b >= '0' && b <= '9'; }
unsigned char At(std::string_view t, std::size_t i) { return i < t.size() ? static_cast<unsigned char>(t[i]) : 0; }

// The barcode engine's rule: control characters ahead of the first lower-case letter.
bool ControlsAhead(std::string_view t) { return OVBar_ControlCharsBeforeLowercase(std::string(t).c_str()) != 0; }

// A character of an extended byte (its byte - 128); NUL is written as 254.
unsigned char Low(unsigned char b) { return b == 128 ? kNul : static_cast<unsigned char>(b - 128); }

unsigned char Pair(std::string_view t) {
  int v = dec2In(t.data());
  return v < 0 ? kEnd : static_cast<unsigned char>(kPairBase + v);
}

int Put(unsigned char* out, std::initializer_list<unsigned char> symbols) {
  int n = 0;
  for (unsigned char s : symbols) out[n++] = s;
  return n;
}

struct RowResult {
  bool last = false;
  CodeSet endSet = kSetB;
};

// One row's data columns from text[*pos]; the set in force moves on with the symbols.
RowResult FillSingleRow(unsigned char* columnsOut, CodeSet set, std::string_view text, std::size_t* pos, int columns,
                        bool lastAllowed) {
  int used = 0;
  while (*pos < text.size() && used < columns) {
    unsigned char step[3];
    int consumed = 0;
    CodeSet next = set;
    int n = ProcessNext(set, text.substr(*pos), columns - used, step, &consumed, &next);
    if (n > columns - used) break;
    for (int i = 0; i < n; ++i) columnsOut[used++] = step[i];
    *pos += std::size_t(consumed);
    set = next;
  }
  RowResult r;
  // The row is the last when the text is used up and two columns remain for K1 and K2;
  // the fillers before them leave the set where a full row of fillers would (they come in
  // switching pairs).
  r.last = lastAllowed && *pos >= text.size() && columns - used >= 2;
  int fill = r.last ? columns - 2 : columns;
  while (used < fill) columnsOut[used++] = GetFillerSymbol(&set);
  r.endSet = set;
  return r;
}

}  // namespace

int dec2In(const char* two) {
  auto a = static_cast<unsigned char>(two[0]);
  if (!IsDigit(a)) return -1;
  auto b = static_cast<unsigned char>(two[1]);
  if (!IsDigit(b)) return -1;
  return (a - '0') * 10 + (b - '0');
}

int GetNoDigitsAtStartOfString(std::string_view text) {
  int n = 0;
  while (std::size_t(n) < text.size() && IsDigit(static_cast<unsigned char>(text[std::size_t(n)]))) ++n;
  return n;
}

int GetNextContiguousDigits(std::string_view text) {
  int count = 0;
  for (unsigned char b : text) {
    if (IsDigit(b)) {
      ++count;
    } else if (b == kTextFnc1 && count % 2 == 0) {
      count += 2;
    } else {
      break;
    }
  }
  return count;
}

CodeSet CalcRowSubsetSelector(std::string_view text) {
  int skipped = !text.empty() && At(text, 0) == kTextFnc1 ? 1 : 0;
  if (skipped + GetNextContiguousDigits(text.substr(std::size_t(skipped))) > 1) return kSetC;
  std::size_t q = 0;
  while (q < text.size() && At(text, q) == kTextFnc1) ++q;
  if (q >= text.size()) return kSetB;
  unsigned char b = At(text, q);
  if ((b >= 128 && b <= 160) || (b < 224 && ControlsAhead(text.substr(q)))) return kSetA;
  return kSetB;
}

int ProcessNext(CodeSet set, std::string_view text, int free, unsigned char* out, int* consumed, CodeSet* next) {
  *next = set;
  *consumed = 1;
  unsigned char b = At(text, 0);
  if (b == kTextFnc1) return Put(out, {kFnc1});
  if (set == kSetC) {
    // A run of two or more cannot hold FNC1 in its first two places: an FNC1 after one
    // digit ends the run.
    if (GetNextContiguousDigits(text) >= 2) {
      *consumed = 2;
      return Put(out, {Pair(text)});
    }
    if (b >= 128 && b <= 159) {
      *next = kSetA;
      return Put(out, {kCodeA, kFnc4A, Low(b)});
    }
    if (b >= 160) {
      *next = kSetB;
      return Put(out, {kCodeB, kFnc4B, Low(b)});
    }
    *next = ControlsAhead(text) ? kSetA : kSetB;
    return Put(out, {*next == kSetA ? kCodeA : kCodeB, b});
  }
  if (GetNextContiguousDigits(text) >= 4 && free > 2) {
    *next = kSetC;
    if (IsDigit(At(text, 2))) {
      *consumed = 4;
      return Put(out, {kCodeC, Pair(text), Pair(text.substr(2))});
    }
    // FNC1 after the first pair: it is coded in set C as itself, never handed to the pair coder.
    *consumed = 3;
    return Put(out, {kCodeC, Pair(text), kFnc1});
  }
  std::string_view rest = text.substr(1);
  // An extended character that needs the other set for one character: FNC4 of the current
  // set, then SHIFT and the character (the order Code 128 readers expect).
  if (set == kSetA) {
    if (b >= 224) {
      if (ControlsAhead(rest)) return Put(out, {kFnc4A, kShift, Low(b)});
      *next = kSetB;
      return Put(out, {kCodeB, kFnc4B, Low(b)});
    }
    if (b >= 128) return Put(out, {kFnc4A, Low(b)});
    if (b >= 96) {
      if (ControlsAhead(rest)) return Put(out, {kShift, b});
      *next = kSetB;
      return Put(out, {kCodeB, b});
    }
    return Put(out, {b});
  }
  auto nextSigned = static_cast<signed char>(At(text, 1));
  if (b >= 128 && b <= 159) {
    if (nextSigned < 96) {
      *next = kSetA;
      return Put(out, {kCodeA, kFnc4A, Low(b)});
    }
    return Put(out, {kFnc4B, kShift, Low(b)});
  }
  if (b >= 160) return Put(out, {kFnc4B, Low(b)});
  if (b < 32) {
    if (nextSigned < 96) {
      *next = kSetA;
      return Put(out, {kCodeA, b});
    }
    return Put(out, {kShift, b});
  }
  return Put(out, {b});
}

unsigned char GetFillerSymbol(CodeSet* set) {
  if (*set == kSetC) {
    *set = kSetB;
    return kCodeB;
  }
  *set = kSetC;
  return kCodeC;
}

int GetSymbolValue(unsigned char b) {
  if (b < 32) return b + 64;
  if (b < 128) return b - 32;
  if (b < 228) return b - 128;
  switch (b) {
    case 228:
      return 96;
    case 229:
      return 97;
    case kShift:
      return 98;
    case kCodeC:
      return 99;
    case kCodeB:
      return 100;
    case kCodeA:
      return 101;
    case kFnc4B:
      return 100;
    case kFnc4A:
      return 101;
    case kFnc1:
      return 102;
    case kStartA:
      return 103;
    case 241:
      return 104;
    case 242:
      return 105;
    case kStop:
      return 106;
    case kNul:
      return 64;
    default:
      return -1;
  }
}

unsigned char GetAsciiFromSymbolValue(int value, CodeSet set) {
  if (set == kSetC) return static_cast<unsigned char>(kPairBase + value);
  if (set == kSetA && value >= 64) return value == 64 ? kNul : static_cast<unsigned char>(value - 64);
  return static_cast<unsigned char>(value + 32);
}

unsigned char GetChecksumCharSymbolValue(int value, CodeSet set) {
  if (set == kSetC) return static_cast<unsigned char>(kPairBase + value);
  int symbolValue = value < 32 ? value + 64 : value < 48 ? value - 32 : value - 22;
  return GetAsciiFromSymbolValue(symbolValue, set);
}

unsigned char CalcRowSelector(int row, CodeSet set, int rows) {
  if (row >= kMaxRows) return kEnd;
  // Row 0 tells the row count; the others their place. Values from 48 on skip the digit
  // characters, as the check characters do.
  return GetChecksumCharSymbolValue(row == 0 ? rows - 2 : row + 42, set);
}

int EncodeCodablockData(Rows& out, std::string_view input, bool gs1, int columns) {
  out = Rows{};
  if (columns < kMinColumns || columns > kMaxColumns || input.empty()) return 0;
  if (input.find('\0') != std::string_view::npos) return 0;
  std::string text;
  if (gs1) {
    if (input.size() + 1 > std::size_t(kMaxGs1TextBytes)) return 0;
    text.push_back(char(kTextFnc1));
  }
  text.append(input);

  const std::size_t stride = std::size_t(columns + kRowExtraBytes);
  std::vector<unsigned char> bytes(stride * kMaxRows, kEnd);
  std::vector<CodeSet> startSets;
  std::size_t pos = 0;
  CodeSet endSet = kSetB;
  int rows = 0;
  for (bool last = false; !last; ++rows) {
    if (rows == kMaxRows) return 0;
    unsigned char* row = bytes.data() + stride * std::size_t(rows);
    CodeSet set = CalcRowSubsetSelector(std::string_view(text).substr(pos));
    startSets.push_back(set);
    row[0] = kStartA;
    row[1] = set == kSetA ? kShift : set == kSetB ? kCodeB : kCodeC;
    RowResult r = FillSingleRow(row + 3, set, text, &pos, columns, rows > 0);
    last = r.last;
    endSet = r.endSet;
    row[3 + columns] = kStop;
    row[4 + columns] = kEnd;
  }
  for (int r = 0; r < rows; ++r)
    bytes[stride * std::size_t(r) + 2] = CalcRowSelector(r, startSets[std::size_t(r)], rows);

  // K1 and K2 over the characters the symbol carries, in order.
  long k1 = 0, k2 = 0, i = 0;
  bool fnc4 = false;
  auto count = [&](int code) {
    if (fnc4) code += 128;
    fnc4 = false;
    ++i;
    k1 = (k1 + i * code) % 86;
    k2 = (k2 + (i - 1) * code) % 86;
  };
  for (int r = 0; r < rows; ++r) {
    const unsigned char* data = bytes.data() + stride * std::size_t(r) + 3;
    int n = r == rows - 1 ? columns - 2 : columns;
    for (int c = 0; c < n; ++c) {
      unsigned char b = data[c];
      if (b == kFnc1) {
        count(r == 0 && c == 0 ? 0 : 41);
      } else if (b == kFnc4A || b == kFnc4B) {
        fnc4 = true;
      } else if (b >= kPairBase && b < kPairBase + 100) {
        int v = b - kPairBase;
        count('0' + v / 10);
        count('0' + v % 10);
      } else if (b < 128 || b == kNul) {
        count(b == kNul ? 0 : b);
      }
    }
  }
  unsigned char* lastRow = bytes.data() + stride * std::size_t(rows - 1) + 3;
  lastRow[columns - 2] = GetChecksumCharSymbolValue(int(k1), endSet);
  lastRow[columns - 1] = GetChecksumCharSymbolValue(int(k2), endSet);

  bytes.resize(stride * std::size_t(rows));
  out.rows = rows;
  out.columns = columns;
  out.bytes = std::move(bytes);
  return rows;
}

}  // namespace codablock
