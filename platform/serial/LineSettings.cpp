#include "platform/serial/LineSettings.h"

#include <cctype>
#include <cstdlib>

#include "platform/serial/SerialPort.h"

namespace plat::serial {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

}  // namespace

unsigned LineSettings::Word() const {
  unsigned bits = static_cast<unsigned>(BaudCode(baud) < 0 ? 0 : BaudCode(baud)) << 5;
  if (parity == 'O') bits |= 8;
  if (parity == 'E') bits |= 24;
  bits |= dataBits == 7 ? 2 : 3;
  if (stopBits == 2) bits |= 4;
  return bits;
}

std::optional<LineSettings> ParseLineSettings(std::string_view text) {
  std::string_view fields[5];
  int count = 0;
  for (std::string_view rest(text);; ++count) {
    if (count == 5) return std::nullopt;
    const std::size_t comma = rest.find(',');
    fields[count] = Trim(rest.substr(0, comma));
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  ++count;
  if (count < 4 || !AllDigits(fields[0]) || fields[0].size() > 9) return std::nullopt;
  LineSettings s;
  s.baud = std::atoi(std::string(fields[0]).c_str());
  if (BaudCode(s.baud) < 0 || fields[1].size() != 1) return std::nullopt;
  s.parity = Upper(fields[1][0]);
  if (s.parity != 'N' && s.parity != 'O' && s.parity != 'E') return std::nullopt;
  if (fields[2] != "7" && fields[2] != "8") return std::nullopt;
  s.dataBits = fields[2][0] - '0';
  if (fields[3] != "1" && fields[3] != "2") return std::nullopt;
  s.stopBits = fields[3][0] - '0';
  if (count == 5 && fields[4].size() == 1) {
    const char c = Upper(fields[4][0]);
    s.flow = c == 'X' ? Flow::kXonXoff : c == 'P' ? Flow::kRtsCts : Flow::kNone;
  }
  return s;
}

std::string LineSettingsText(const LineSettings& s) {
  std::string text = std::to_string(s.baud) + ',' +
                     static_cast<char>(std::tolower(static_cast<unsigned char>(s.parity))) + ',' +
                     std::to_string(s.dataBits) + ',' + std::to_string(s.stopBits);
  if (s.flow == Flow::kXonXoff) text += ",x";
  if (s.flow == Flow::kRtsCts) text += ",p";
  return text;
}

}  // namespace plat::serial
