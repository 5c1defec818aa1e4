#include "PrinterDrivers/drvcoder/CoderHelpers.h"

#include <cctype>
#include <cstdint>

#include "PrinterDrivers/drvcoder/CoderSettings.h"

namespace {
constexpr int kDayOffsetFirmware = 520;
}  // namespace

int IsBlankText(std::string_view text, std::size_t length) {
  for (std::size_t i = 0; i < length && i < text.size(); ++i)
    if (text[i] != ' ') return 0;
  return 1;
}

int CompareBytes(const void* a, const void* b, std::size_t count) {
  const auto* x = static_cast<const std::int8_t*>(a);
  const auto* y = static_cast<const std::int8_t*>(b);
  for (std::size_t i = 0; i < count; ++i)
    if (x[i] != y[i]) return int(x[i]) - int(y[i]);
  return 0;
}

int FindTextIndex(std::string_view text, std::string_view pattern) {
  if (pattern.size() > text.size()) return -1;
  for (std::size_t i = 0; i + pattern.size() <= text.size(); ++i)
    if (CompareBytes(text.data() + i, pattern.data(), pattern.size()) == 0) return int(i);
  return -1;
}

int TrimTrailingBlanks(std::string& text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return int(text.size()) - 1;
}

std::size_t CopyUntilChar(std::string_view source, std::string& out, char stop) {
  const std::size_t end = source.find(stop);
  out.assign(source.substr(0, end));
  return end == std::string_view::npos ? source.size() : end + 1;
}

unsigned RotateByteRight(unsigned value, int count) {
  unsigned v = value & 0xFFu;
  for (int i = 0; i < count; ++i) v = ((v >> 1) | ((v & 1u) << 7)) & 0xFFu;
  return v;
}

int ParseFixedDigits(std::string_view text, bool* ok, std::size_t count) {
  int value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) {
      *ok = false;
      return 0;
    }
    value = value * 10 + (text[i] - '0');
  }
  *ok = true;
  return value;
}

char DayCodeLetter(char c, int place) {
  const char upper = char(std::toupper(static_cast<unsigned char>(c)));
  if (upper < ' ' || upper > 'Z') return char('1' + place);
  return upper;
}

int TakeDayOffset(std::string& format, const CoderSettings& s) {
  if (s.firmware < kDayOffsetFirmware) return 0;
  const int at = FindTextIndex(format, "DD+");
  if (at < 0) return 0;
  std::size_t end = std::size_t(at) + 3;
  int offset = 0;
  while (end < format.size() && std::isdigit(static_cast<unsigned char>(format[end])))
    offset = offset * 10 + (format[end++] - '0');
  if (end == std::size_t(at) + 3) return 0;
  format.erase(std::size_t(at) + 2, end - (std::size_t(at) + 2));
  return offset;
}
