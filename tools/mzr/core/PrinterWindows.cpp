#include "tools/mzr/core/PrinterWindows.h"

namespace mzr {

std::vector<std::string> FixedFontLines() {
  return {" 1:    Standard fixed font", " 2:    Not used", " 3:    Not used", " 4:    Standard prop. font"};
}

std::vector<std::string> FontLines(const std::string& answer) {
  static const char* prefixes[] = {" 5:    ", " 6:    ", " 7:    ", " 8:    ", " 9:    ", "10:   ",
                                   "11:   ",  "12:   ",  "13:    ", "14:    ", "15:    ", "16:    ",
                                   "17:    ", "18:   ",  "19:   ",  "20:   "};
  std::vector<std::string> out = FixedFontLines();
  std::size_t at = 0;
  for (const char* prefix : prefixes) {
    std::string line;
    if (at <= answer.size()) {
      const std::size_t end = answer.find("\r\n", at);
      line = answer.substr(at, end == std::string::npos ? std::string::npos : end - at);
      at = end == std::string::npos ? answer.size() + 1 : end + 2;
    }
    out.push_back(prefix + line);
  }
  return out;
}

std::vector<std::string> ReadFonts(TicketLink& link) {
  link.ForgetAnswer();
  if (!link.Send("!S F\r\n")) return FixedFontLines();
  link.Wait(100);
  link.PollAnswer();
  const std::string answer = link.LastAnswerText();
  link.ForgetAnswer();
  return FontLines(answer);
}

bool EraseFonts(TicketLink& link) {
  if (!link.Send("!H G\r\n")) return false;
  link.Wait(10000);
  return true;
}

bool WriteSerialNumber(TicketLink& link, const std::string& number) {
  if (number.size() > kSerialNumberChars) return false;
  return link.Send("!Q") && link.Send(number) && link.Send("\r\n") && link.Send("!H A\r\n");
}

const std::vector<std::string>& ControlCharacterNames() {
  static const std::vector<std::string> names{"NUL   ", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                              "BS",     "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                              "DLE",    "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                              "CAN",    "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
  return names;
}

std::filesystem::path CommandFileName(const std::filesystem::path& chosen) {
  const std::string name = chosen.string();
  return name.find(".txt") == std::string::npos ? std::filesystem::path(name + ".txt") : chosen;
}

bool RunCommands(TicketLink& link, const std::vector<std::string>& lines, int cycles, int delaySeconds,
                 const std::atomic<bool>* cancel, const std::function<void(int)>& cycleDone) {
  for (int i = 0; i < cycles; ++i) {
    for (const std::string& line : lines)
      if (!link.Send(line + "\r\n")) return false;
    if (cycleDone) cycleDone(i + 1);
    if (cancel && cancel->load()) break;
    link.Wait(delaySeconds * 1000 + 10);
  }
  return true;
}

}  // namespace mzr
