// The table of date codes: each code once, with how it matches, what its offset moves and
// whether it takes a name-set argument. Internal to CDates.
#pragma once
#include <span>
#include <string_view>

namespace datecodes {

enum class Offset { None, Years, Months, Days, Hours, Weeks, Value };

// Type numbers of the codes (nextDateTimeType's result).
enum Type {
  kYY = 0,
  kMM = 1,
  kDD = 2,
  khh = 3,
  kmm = 4,
  kss = 5,
  kJJJ = 6,
  kYYYY = 7,
  kNNN = 8,
  kNN = 9,
  kAAA = 10,
  kAA = 11,
  kWW = 12,
  kU = 13,
  kY = 14,
  kNNfull = 15,
  kAAfull = 16,
  kS = 17,
  kD = 18,
  kW = 19,
  kM = 20,
  kJJ = 21,
  kJ = 22,
  kC = 23,
  kRD = 24,
  kRW = 25,
  kRM = 26,
  kjjj = 27,
  kZZZ = 28,
  kzzz = 29,
  kjj = 30,
  kZZ = 31,
  kzz = 32,
  kj = 33,
  kZ = 34,
  kz = 35,
};

struct Code {
  std::u16string_view text;
  int type;
  bool anyCase;  // letters match in any case; their case then shapes printed names
  Offset offset;
  bool argument;   // a name set in parentheses may follow
  int parameters;  // characters of rollover parameters that follow the code
};

// In matching order: the first code that matches wins.
std::span<const Code> Table();

}  // namespace datecodes
