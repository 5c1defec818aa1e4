#include "PrinterDrivers/drvcardprint/CardData.h"

#include <cctype>
#include <string_view>

namespace {
constexpr std::uint16_t kLockAid = 0x0670, kTimeLoxAid = 0x0970;
constexpr std::size_t kLockCodeLead = 24;
constexpr std::size_t kRecords1k = 16, kRecords4k = 64;

std::string UpperLine(std::string s) {
  for (char& ch : s) ch = char(std::toupper(static_cast<unsigned char>(ch)));
  return s;
}

std::string Body(const std::vector<std::string>& lines, std::size_t from) {
  std::string body;
  for (std::size_t i = from; i < lines.size(); ++i) body += lines[i] + "\r\n";
  return body;
}
}  // namespace

std::vector<std::string> CardDataLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      lines.push_back(line);
      line.clear();
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += text[i];
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

CardDataHeader ReadCardDataHeader(const std::vector<std::string>& lines) {
  std::size_t at = 0;
  if (at < lines.size() && UpperLine(lines[at]) == "LOCKDATA:") ++at;
  if (at >= lines.size()) return {};
  const std::string head = UpperLine(lines[at]);
  if (head == "MAD:") return {1, true, at + 1};
  if (head == "MAD2:") return {4, true, at + 1};
  if (head == "MF1K:") return {1, false, at + 1};
  if (head == "MF4K:") return {4, false, at + 1};
  return {};
}

std::optional<std::vector<cardenc::MadSectorRecord>> CardSectorRecords(const std::vector<std::string>& lines,
                                                                       const CardDataHeader& h, bool timeLox) {
  if (h.size == 0 || h.after >= lines.size() || lines[h.after].empty()) return std::nullopt;
  return cardenc::ParseMadText(Body(lines, h.after), {.directoryMode = h.directory,
                                                      .timeLox = timeLox,
                                                      .maxRecords = h.size == 4 ? kRecords4k : kRecords1k});
}

std::optional<std::string> CardEndDate(const std::string& text) {
  static constexpr std::string_view kMark = "ENDDATE:";
  static constexpr std::size_t kDigits = 12;
  if (text.compare(0, kMark.size(), kMark) != 0) return std::nullopt;
  std::string date;
  for (std::size_t i = kMark.size(); i < text.size() && date.size() < kDigits; ++i)
    if (text[i] != ' ' && text[i] != '-' && text[i] != ':') date += text[i];
  return date;
}

std::string CardLockCode(const std::string& cardText, bool timeLox, bool* found) {
  std::string code(kLockCodeLead, 'F');
  *found = false;
  const std::vector<std::string> lines = CardDataLines(cardText);
  const auto records = CardSectorRecords(lines, ReadCardDataHeader(lines), timeLox);
  if (!records) return code;
  const std::uint16_t aid = timeLox ? kTimeLoxAid : kLockAid;
  for (const cardenc::MadSectorRecord& r : *records) {
    if (r.aid != aid) continue;
    for (std::size_t b = 0; b < 3; ++b) code += r.blocks[b].empty() ? std::string(32, '0') : r.blocks[b];
    *found = true;
    break;
  }
  return code;
}
