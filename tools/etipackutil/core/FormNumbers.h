// The numbers of the panel's edit fields: what a field's text counts as, and the steps
// of the spin buttons beside it, held inside what the labeller's commands can carry.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace etipack {

// Digits after leading blanks; nothing for any other text (also an empty one).
std::optional<std::int64_t> FieldNumber(std::string_view text);

struct SpinRule {
  std::int64_t step = 1;
  std::int64_t highest = 0;
  bool dropSmall = false;  // a step down from below step + 1 gives 0
};

// A timer's spin goes in tens up to the largest timer its command carries.
inline constexpr SpinRule kTimerSpin{10, 2147483647, true};
inline constexpr SpinRule kEnergySpin{1, 100, false};
// speed, lengths, offsets, gap and labels between cut: four value digits
inline constexpr SpinRule kValueSpin{1, 9999, false};
inline constexpr SpinRule kCountSpin{1, 999999, false};

std::int64_t SpinStep(const SpinRule& rule, std::int64_t value, bool up);

}  // namespace etipack
