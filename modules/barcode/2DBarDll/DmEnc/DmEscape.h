// The "~" escapes of the data text, read into the value stream of the ECC 200 encoder.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace dm {

enum Value : std::uint16_t {
  kFnc1 = 256,
  kStructuredAppend = 257,
  kReaderProgramming = 258,
  kUpperShift = 259,
  kMacro05 = 260,
  kMacro06 = 261,
  kPad = 262,
  kEci = 263,
  kEnd = 264,
};

constexpr std::size_t kMaxValues = 3116;

// Fills `values` (ending with kEnd); returns 0, USER_INVALID_DATA or USER_DATA_TOO_LONG.
int ParseEscapes(std::string_view text, std::vector<std::uint16_t>& values);

}  // namespace dm
