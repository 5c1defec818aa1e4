#include "modules/barcode/2DBarDll/DmEnc/DmEscape.h"

#include <algorithm>

#include "modules/barcode/2DBarDll/DmEnc/DmTypes.h"

namespace dm {
namespace {

// Reads up to `width` characters as a decimal conversion reads them: leading blanks and a
// sign accepted, stopping at the first non-digit. The escape consumes the characters
// whatever they hold.
long ReadNumber(std::string_view text, std::size_t& pos, std::size_t width) {
  const std::size_t end = std::min(text.size(), pos + width);
  std::size_t i = pos;
  pos = end;
  while (i < end && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long n = 0;
  while (i < end && text[i] >= '0' && text[i] <= '9') n = n * 10 + (text[i++] - '0');
  return negative ? -n : n;
}

void PushEci(long n, std::vector<std::uint16_t>& values) {
  values.push_back(kEci);
  if (n < 127) {
    values.push_back(std::uint16_t(n + 1));
  } else if (n < 16383) {
    values.push_back(std::uint16_t((n - 127) / 254 + 128));
    values.push_back(std::uint16_t((n - 127) % 254 + 1));
  } else {
    const long m = n - 16383;
    values.push_back(std::uint16_t(m / 64516 + 192));
    values.push_back(std::uint16_t((m / 254) % 254 + 1));
    values.push_back(std::uint16_t(m % 254 + 1));
  }
}

}  // namespace

int ParseEscapes(std::string_view text, std::vector<std::uint16_t>& values) {
  values.clear();
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (values.size() > kMaxValues) return USER_DATA_TOO_LONG;
    const unsigned char c = static_cast<unsigned char>(text[pos]);
    const bool atStart = pos == 0;
    ++pos;
    if (c != '~') {
      values.push_back(c);
      continue;
    }
    if (pos >= text.size()) return USER_INVALID_DATA;
    const char e = text[pos++];
    switch (e) {
      case '~':
        values.push_back('~');
        break;
      case '1':
        values.push_back(kFnc1);
        break;
      case '2': {
        if (!atStart) return USER_INVALID_DATA;
        values.push_back(kStructuredAppend);
        for (int i = 0; i < 3; ++i) {
          const long n = ReadNumber(text, pos, 3);
          if (n < 1 || n > 254) return USER_INVALID_DATA;
          values.push_back(std::uint16_t(n));
        }
        break;
      }
      case '3':
      case '5':
      case '6':
        if (!atStart) return USER_INVALID_DATA;
        values.push_back(e == '3' ? kReaderProgramming : e == '5' ? kMacro05 : kMacro06);
        break;
      case '7': {
        const long n = ReadNumber(text, pos, 6);
        if (n < 0 || n >= 1000000) return USER_INVALID_DATA;
        PushEci(n, values);
        break;
      }
      case 'd': {
        const long n = ReadNumber(text, pos, 3);
        if (n < 0 || n > 255) return USER_INVALID_DATA;
        values.push_back(std::uint16_t(n));
        break;
      }
      default:
        if (e >= '@' && e <= '_') {
          values.push_back(std::uint16_t(e - 64));
          break;
        }
        return USER_INVALID_DATA;
    }
  }
  if (values.size() > kMaxValues) return USER_DATA_TOO_LONG;
  values.push_back(kEnd);
  return SUCCESS;
}

}  // namespace dm
