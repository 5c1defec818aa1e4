// The conversion of a data text into binary data, check sequence, codewords, characters
// and bars.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace imb {

enum Error {
  kOk = 0,
  kNotDigit = 1,
  kBadSecondDigit = 2,
  kBadFirstDigit = 3,
  kNoBitmap = 5,
  kBadLength = 6,
  kNoFiveOf13 = 7,
  kNoTwoOf13 = 8,
  kNoSession = 9
};

// The checks of IMB_bCheck: digits only, identifier digits in range.
int Check(std::string_view text);

struct Conversion {
  std::uint8_t binary[13] = {};
  std::uint16_t fcs = 0;
  std::uint16_t codewords[10] = {};
  std::uint16_t characters[10] = {};
  char bars[65] = {};  // 'A', 'D', 'F', 'T'
};

// Runs the checks first, then the conversion; returns 0 or an error code.
int Convert(std::string_view text, Conversion& out);

unsigned FrameCheckSequence(const std::uint8_t binary[13]);

}  // namespace imb
