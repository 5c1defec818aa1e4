// Code 93 with its full ASCII table: one internal byte per symbol character, six elements of
// one to four modules in nine modules, two check characters and a termination bar.
#include <cstring>
#include <string_view>

#include "modules/barcode/BarcodeEngine/Symbologies.h"

namespace bce::code93 {
namespace {

constexpr char kSet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
constexpr unsigned char kShiftDollar = 128, kShiftPercent = 129, kShiftSlash = 130, kShiftPlus = 131;
// Values 0-46, then start/stop (47).
constexpr std::string_view kPatterns[48] = {"131112", "111213", "111312", "111411", "121113", "121212", "121311", "111114",
                                       "131211", "141111", "211113", "211212", "211311", "221112", "221211", "231111",
                                       "112113", "112212", "112311", "122112", "132111", "111123", "111222", "111321",
                                       "121122", "131121", "212112", "212211", "211122", "211221", "221121", "222111",
                                       "112122", "112221", "122121", "123111", "121131", "311112", "311211", "321111",
                                       "112131", "113121", "211131", "121221", "312111", "311121", "122211", "111141"};

// Full ASCII: the shift character and letter of every byte outside the set (0 = itself,
// or not encodable below 32). The pairs are those of Code 39 full ASCII.
struct Pair {
  unsigned char shift;
  char letter;
};
Pair FullAscii(unsigned char c) {
  if (c >= 'a' && c <= 'z') return {kShiftPlus, char('A' + c - 'a')};
  switch (c) {
    case '!':
      return {kShiftSlash, 'A'};
    case '"':
      return {kShiftSlash, 'B'};
    case '#':
      return {kShiftSlash, 'C'};
    case '&':
      return {kShiftSlash, 'F'};
    case '\'':
      return {kShiftSlash, 'G'};
    case '(':
      return {kShiftSlash, 'H'};
    case ')':
      return {kShiftSlash, 'I'};
    case '*':
      return {kShiftSlash, 'J'};
    case ',':
      return {kShiftSlash, 'L'};
    case ':':
      return {kShiftSlash, 'Z'};
    case ';':
      return {kShiftPercent, 'F'};
    case '<':
      return {kShiftPercent, 'G'};
    case '=':
      return {kShiftPercent, 'H'};
    case '>':
      return {kShiftPercent, 'I'};
    case '?':
      return {kShiftPercent, 'J'};
    case '[':
      return {kShiftPercent, 'K'};
    case '\\':
      return {kShiftPercent, 'L'};
    case ']':
      return {kShiftPercent, 'M'};
    case '^':
      return {kShiftPercent, 'N'};
    case '_':
      return {kShiftPercent, 'O'};
    case '{':
      return {kShiftPercent, 'P'};
    case '|':
      return {kShiftPercent, 'Q'};
    case '}':
      return {kShiftPercent, 'R'};
    case '~':
      return {kShiftPercent, 'S'};
    case '@':
      return {kShiftPercent, 'V'};
    case '`':
      return {kShiftPercent, 'W'};
    case 127:
      return {kShiftPercent, 'T'};
    default:
      return {0, 0};
  }
}

int Value(unsigned char b) {
  if (b >= kShiftDollar && b <= kShiftPlus) return 43 + (b - kShiftDollar);
  if (b == kStart) return 47;
  const char* p = b ? std::strchr(kSet, b) : nullptr;
  return p ? int(p - kSet) : -1;
}

unsigned char ByteOf(int value) { return value < 43 ? kSet[value] : (unsigned char)(kShiftDollar + value - 43); }

int Weighted(std::string_view s, int extra, int maxWeight) {
  // extra >= 0 is one more value at the right end (C for K).
  int sum = 0, weight = 1;
  if (extra >= 0) {
    sum += extra;
    weight = 2;
  }
  for (auto it = s.rbegin(); it != s.rend(); ++it) {
    sum += Value((unsigned char)*it) * weight;
    weight = weight == maxWeight ? 1 : weight + 1;
  }
  return sum % 47;
}

}  // namespace

bool MakeInternal(std::string_view text, char* out, int capacity, int& length) {
  length = 0;
  auto put = [&](unsigned char b) {
    if (length + 1 >= capacity) return false;
    out[length++] = char(b);
    return true;
  };
  if (!put(kStart)) return false;
  for (unsigned char c : text) {
    if (c < 32 || c > 127) return false;
    if (std::strchr(kSet, c)) {
      if (!put(c)) return false;
      continue;
    }
    Pair p = FullAscii(c);
    if (!p.shift || !put(p.shift) || !put(p.letter)) return false;
  }
  out[length] = 0;
  return true;
}

int CheckChars(std::string_view internal) {
  for (unsigned char b : internal)
    if (Value(b) < 0 || Value(b) > 46) return 0;
  int c = Weighted(internal, -1, 20);
  int k = Weighted(internal, c, 15);
  return ByteOf(c) | (ByteOf(k) << 8);
}

bool ContentOk(std::string_view data, int) {
  char buf[100];
  int n;
  return MakeInternal(data, buf, sizeof buf, n) && n > 1;
}

bool Encode(const Request& r, Plan& p) {
  char buf[100];
  int n;
  if (!MakeInternal(r.data, buf, sizeof buf, n) || n <= 1) return false;
  std::string_view chars(buf + 1, n - 1);
  int checks = CheckChars(chars);
  auto add = [&](int value) { return p.elements.AddRun(kPatterns[value], true); };
  if (!add(47)) return false;
  for (unsigned char b : chars)
    if (!add(Value(b))) return false;
  if (!add(Value(checks & 0xFF)) || !add(Value((checks >> 8) & 0xFF)) || !add(47)) return false;
  if (!p.elements.Add(W::M1, true)) return false;
  p.text = std::string(r.data);
  return true;
}

}  // namespace bce::code93
