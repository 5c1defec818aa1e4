#include "tools/etipackutil/core/LineParameters.h"

#include <array>
#include <charconv>

namespace etipack {
namespace {

constexpr std::array<int, 10> kRates = {110, 150, 300, 600, 1200, 2400, 4800, 9600, 19200, 38400};

std::string_view Trim(std::string_view t) {
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return t;
}

}  // namespace

std::uint32_t LineWord(const LineSettings& s) {
  std::uint32_t rate = 9;
  for (std::size_t i = 0; i < kRates.size(); ++i)
    if (kRates[i] == s.baud) rate = std::uint32_t(i);
  const std::uint32_t parity = s.parity == 'O' ? 1 : s.parity == 'E' ? 3 : 0;
  return rate << 5 | parity << 3 | (s.stopBits == 2 ? 4u : 0u) | (s.dataBits == 7 ? 2u : 3u);
}

LineSettings FromLineWord(std::uint32_t word) {
  LineSettings s;
  const std::uint32_t rate = word >> 5 & 0xF;
  s.baud = rate < kRates.size() ? kRates[rate] : 9600;
  const std::uint32_t parity = word >> 3 & 3;
  s.parity = parity == 1 ? 'O' : parity == 3 ? 'E' : 'N';
  s.stopBits = (word & 4) ? 2 : 1;
  s.dataBits = (word & 3) == 2 ? 7 : 8;
  return s;
}

std::optional<std::uint32_t> ParseLineParameters(std::string_view text) {
  std::array<std::string_view, 4> items;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::size_t comma = text.find(',');
    if ((comma == std::string_view::npos) != (i == items.size() - 1)) return std::nullopt;
    items[i] = Trim(text.substr(0, comma));
    if (comma != std::string_view::npos) text.remove_prefix(comma + 1);
  }
  LineSettings s;
  int baud = 0;
  const auto [end, error] = std::from_chars(items[0].data(), items[0].data() + items[0].size(), baud);
  if (error != std::errc() || end != items[0].data() + items[0].size()) return std::nullopt;
  bool known = false;
  for (int r : kRates) known = known || r == baud;
  if (!known) return std::nullopt;
  s.baud = baud;
  if (items[1].size() != 1) return std::nullopt;
  switch (items[1][0]) {
    case 'E': case 'e': s.parity = 'E'; break;
    case 'N': case 'n': s.parity = 'N'; break;
    case 'O': case 'o': s.parity = 'O'; break;
    default: return std::nullopt;
  }
  if (items[2] != "7" && items[2] != "8") return std::nullopt;
  s.dataBits = items[2][0] - '0';
  if (items[3] != "1" && items[3] != "2") return std::nullopt;
  s.stopBits = items[3][0] - '0';
  return LineWord(s);
}

std::string FormatLineParameters(std::uint32_t word) {
  const LineSettings s = FromLineWord(word);
  return std::to_string(s.baud) + "," + s.parity + "," + std::to_string(s.dataBits) + "," + std::to_string(s.stopBits);
}

std::uint32_t DefaultLineWord() { return *ParseLineParameters(kDefaultLine); }

}  // namespace etipack
