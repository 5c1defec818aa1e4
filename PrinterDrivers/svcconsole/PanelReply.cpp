#include "PrinterDrivers/svcconsole/PanelReply.h"

#include <cctype>
#include <limits>

namespace svc {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<int> ParseNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && text[i] == '-') {
    negative = true;
    ++i;
  }
  long long value = 0;
  std::size_t digits = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
    value = value * 10 + (text[i] - '0');
    if (value > std::numeric_limits<int>::max()) return std::nullopt;
  }
  while (i < text.size() && text[i] == ' ') ++i;
  if (digits == 0 || i != text.size()) return std::nullopt;
  return int(negative ? -value : value);
}

std::string ReadToken(std::string_view text, std::size_t* pos, char separator) {
  std::size_t i = *pos;
  while (i < text.size() && text[i] == ' ') ++i;
  std::string token;
  if (i < text.size() && text[i] == '"') {
    ++i;
    while (i < text.size() && text[i] != '"') {
      if (text[i] != '\\' || i + 1 >= text.size()) {
        token += text[i++];
        continue;
      }
      const char e = text[i + 1];
      switch (e) {
        case '"': case '\\': token += e; i += 2; break;
        case 'n': token += '\n'; i += 2; break;
        case 'r': token += '\r'; i += 2; break;
        case 't': token += '\t'; i += 2; break;
        case 'x': {
          const int hi = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
          const int lo = i + 3 < text.size() ? HexDigit(text[i + 3]) : -1;
          if (hi >= 0 && lo >= 0) {
            token += char(hi * 16 + lo);
            i += 4;
          } else {
            i += 2;  // only the backslash and the x go
          }
          break;
        }
        default: token += text[i]; token += e; i += 2; break;
      }
    }
    if (i < text.size()) ++i;  // the closing quote
    if (separator && i < text.size() && text[i] == separator) ++i;
  } else if (separator) {
    while (i < text.size() && text[i] != separator && text[i] != '\r') token += text[i++];
    if (i < text.size()) ++i;
  } else {
    while (i < text.size() && text[i] != ' ' && text[i] != '=') token += text[i++];
  }
  *pos = i;
  return token;
}

int ParseReply(ReplyFields* out, std::string_view reply, int expectedCount, char separator, std::size_t maxLength) {
  *out = ReplyFields{};
  if (reply.size() > maxLength) return 0;
  const std::size_t open = reply.find_first_of("{<");
  if (open == std::string_view::npos) return 0;
  const char close = reply[open] == '{' ? '}' : '>';
  std::string_view body = reply.substr(open + 1);
  body = body.substr(0, std::min(body.find(close), body.size()));
  std::size_t pos = 0;
  int count = expectedCount;
  if (expectedCount == 0) {
    const std::size_t comma = body.find(',');
    const std::optional<int> n = ParseNumber(body.substr(0, comma));
    if (!n || *n < 0) return 0;
    count = *n;
    pos = comma == std::string_view::npos ? body.size() : comma + 1;
  }
  out->count = count;
  for (int i = 0; i < count && pos < body.size(); ++i) out->values.push_back(ReadToken(body, &pos, separator));
  return int(out->values.size());
}

}  // namespace svc
