#include "tools/etipackutil/core/FormNumbers.h"

#include <algorithm>

namespace etipack {

std::optional<std::int64_t> FieldNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  if (text.empty() || text.size() > 18) return std::nullopt;
  std::int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

std::int64_t SpinStep(const SpinRule& rule, std::int64_t value, bool up) {
  if (up) return value >= rule.highest ? std::min(value, rule.highest) : std::min(value + rule.step, rule.highest);
  if (rule.dropSmall && value < rule.step + 1) return 0;
  return std::max<std::int64_t>(value - rule.step, 0);
}

}  // namespace etipack
