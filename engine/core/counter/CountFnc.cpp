#include "engine/core/counter/CountFnc.h"

#include <algorithm>

namespace {

struct Position {
  char16_t first;  // the class's first character; 0 for no counter position
  int radix;
};

Position Classify(char16_t c) {
  if (c >= u'0' && c <= u'9') return {u'0', 10};
  if (c >= u'A' && c <= u'Z') return {u'A', 26};
  if (c >= u'a' && c <= u'z') return {u'a', 26};
  return {0, 0};
}

std::uint64_t Magnitude(std::int32_t step) {
  return step < 0 ? std::uint64_t(-std::int64_t(step)) : std::uint64_t(step);
}

// Walks from the last position to the first adding (sign +1) or subtracting (-1) the
// step's digits, each position's digit split off the step as it is reached (as
// MakeDecString splits them); 1 when no carry or borrow and no part of the step was left over.
int Count(std::span<char16_t> counter, std::uint64_t step, int sign) {
  int carry = 0;
  // with no step and no carry left the first positions keep their characters
  for (std::size_t i = counter.size(); i-- > 0 && (step != 0 || carry != 0);) {
    Position p = Classify(counter[i]);
    if (!p.radix) continue;
    const int digit = static_cast<int>(step % static_cast<unsigned>(p.radix));
    step /= static_cast<unsigned>(p.radix);
    int v = (counter[i] - p.first) + sign * (digit + carry);
    if (v < 0) {
      v += p.radix;
      carry = 1;
    } else {
      carry = v / p.radix;
      v %= p.radix;
    }
    counter[i] = static_cast<char16_t>(p.first + v);
  }
  return (carry == 0 && step == 0) ? 1 : 0;
}

}  // namespace

int CCountFnc::IsCountFormatChar(char16_t c) { return (c == u'^' || c == u'\\') ? 1 : 0; }

int CCountFnc::GetAutoValue(int* start, int* length, std::u16string_view format, std::u16string_view data,
                            int ignoreLast, std::u16string& counter) {
  std::u16string_view found;
  const int result = GetAutoValue(start, length, format, data, ignoreLast, found);
  counter.assign(found);
  return result;
}

int CCountFnc::GetAutoValue(int* start, int* length, std::u16string_view format, std::u16string_view data,
                            int ignoreLast, std::u16string_view& counter) {
  counter = {};
  int s = static_cast<int>(format.size()), n = 0;
  if (start) *start = s;
  if (length) *length = 0;
  if (format.empty()) return -1;
  std::size_t end = format.size() - (ignoreLast ? 1 : 0);
  std::size_t last = end;
  while (last > 0 && !IsCountFormatChar(format[last - 1])) --last;
  if (last == 0) return -1;
  std::size_t first = last - 1;
  while (first > 0 && IsCountFormatChar(format[first - 1])) --first;
  n = static_cast<int>(last - first);
  if (n > kMaxCounterLength) return -1;
  s = static_cast<int>(first);
  if (start) *start = s;
  if (length) *length = n;
  if (first < data.size()) counter = data.substr(first, static_cast<std::size_t>(n));
  return 0;
}

std::uint64_t CCountFnc::MakeDecString(std::u16string_view counter, std::vector<int>& digits, std::uint64_t step,
                                       int length) {
  const std::size_t n = std::min(counter.size(), static_cast<std::size_t>(std::max(length, 0)));
  digits.assign(counter.size(), 0);
  for (std::size_t i = n; i-- > 0;) {
    Position p = Classify(counter[i]);
    if (!p.radix) continue;  // a fixed character takes none of the step
    digits[i] = static_cast<int>(step % static_cast<unsigned>(p.radix));
    step /= static_cast<unsigned>(p.radix);
  }
  return step;
}

int CCountFnc::AddString(std::span<char16_t> counter, std::int32_t step) {
  return Count(counter, Magnitude(step), step < 0 ? -1 : 1);
}

int CCountFnc::SubtractString(std::span<char16_t> counter, std::int32_t step) {
  return Count(counter, Magnitude(step), step < 0 ? 1 : -1);
}

int CCountFnc::AddString(std::u16string& counter, std::int32_t step) { return AddString(std::span(counter), step); }

int CCountFnc::SubtractString(std::u16string& counter, std::int32_t step) {
  return SubtractString(std::span(counter), step);
}
