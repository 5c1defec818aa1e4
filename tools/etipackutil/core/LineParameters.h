// The serial line settings of a labeller as one word and as text ("38400,N,8,2"):
// bits 5-8 the rate index (110 ... 38400), bits 3-4 the parity (0 none, 1 odd, 3 even),
// bit 2 two stop bits, bits 0-1 the data bits (2 seven, 3 eight).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace etipack {

struct LineSettings {
  int baud = 38400;
  char parity = 'N';  // 'N', 'O' or 'E'
  int dataBits = 8;
  int stopBits = 2;
};

std::uint32_t LineWord(const LineSettings& s);
LineSettings FromLineWord(std::uint32_t word);

// Rate, parity, data bits and stop bits separated by commas, blanks allowed around each
// item; nothing when the text is anything else.
std::optional<std::uint32_t> ParseLineParameters(std::string_view text);
std::string FormatLineParameters(std::uint32_t word);

// Every record's line before the configuration gives its own.
inline constexpr std::string_view kDefaultLine = "38400,n,8,2";
std::uint32_t DefaultLineWord();

}  // namespace etipack
