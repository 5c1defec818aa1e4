#include "PrinterDrivers/cardencoder/MadText.h"

#include "PrinterDrivers/cardencoder/HexText.h"

namespace cardenc {

std::optional<MadTextPlace> FindMadText(std::string_view cardData) {
  for (auto [marker, kind] : {std::pair{std::string_view("MAD:"), MadMarker::Mad},
                              std::pair{std::string_view("MAD4:"), MadMarker::Mad4},
                              std::pair{std::string_view("MAD2:"), MadMarker::Mad2}}) {
    const auto at = cardData.find(marker);
    if (at != std::string_view::npos) return MadTextPlace{cardData.substr(at + marker.size()), kind};
  }
  return std::nullopt;
}

namespace {

std::vector<std::string_view> SplitFields(std::string_view text) {
  std::vector<std::string_view> fields;
  for (;;) {
    const auto comma = text.find(',');
    fields.push_back(text.substr(0, comma));
    if (comma == std::string_view::npos) return fields;
    text.remove_prefix(comma + 1);
  }
}

bool ParseAid(std::string_view id, std::uint16_t* aid) {
  if (id.size() > 4 || !IsHexOfLength(id, id.size())) return false;
  unsigned value = 0;
  for (char c : id) value = value * 16 + unsigned(c <= '9' ? c - '0' : c - 'A' + 10);
  *aid = std::uint16_t(value);
  return true;
}

bool StoreKey(std::string_view letter, std::string_view key, MadSectorRecord* record) {
  if (letter.size() != 1 || (letter[0] != 'A' && letter[0] != 'B') || !IsHexOfLength(key, 12)) return false;
  (letter[0] == 'A' ? record->keyA : record->keyB) = std::string(key);
  record->lastKeyLetter = letter[0];
  return true;
}

bool ParseCLine(std::string_view body, const MadParseOptions& options, MadSectorRecord* record) {
  const auto fields = SplitFields(body);
  if (fields.size() != 3 && fields.size() != 5) return false;
  if (options.directoryMode) {
    if (!ParseAid(fields[0], &record->aid)) return false;
    if (options.timeLox && record->aid == 0x0670) record->aid = 0x0970;
  } else {
    record->sector = std::uint16_t(ParseDecimalDigits(fields[0]));
  }
  if (!StoreKey(fields[1], fields[2], record)) return false;
  record->keyLetter = fields[1][0];
  return fields.size() == 3 || StoreKey(fields[3], fields[4], record);
}

bool ParseDLine(std::string_view body, MadSectorRecord* record) {
  const auto fields = SplitFields(body);
  if (fields.size() != 2 || !IsHexOfLength(fields[1], 32)) return false;
  const int block = ParseDecimalDigits(fields[0]);
  if (block > 3) return false;
  record->blocks[std::size_t(block)] = std::string(fields[1]);
  return true;
}

}  // namespace

std::optional<std::vector<MadSectorRecord>> ParseMadText(std::string_view text, const MadParseOptions& options) {
  while (!text.empty() && (text.front() == '\r' || text.front() == '\n')) text.remove_prefix(1);
  std::vector<MadSectorRecord> records;
  char previous = 0;
  while (!text.empty()) {
    const auto end = text.find_first_of("\r\n");
    std::string line(text.substr(0, end));
    if (end == std::string_view::npos) {
      text = {};
    } else {
      text.remove_prefix(end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1));
    }
    for (char& c : line)
      if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (line.size() < 2 || line[1] != ':') return std::nullopt;
    const std::string_view body = std::string_view(line).substr(2);
    if (line[0] == 'C') {
      if (previous == 'C' || records.size() >= options.maxRecords) return std::nullopt;
      records.emplace_back();
      if (!ParseCLine(body, options, &records.back())) return std::nullopt;
    } else if (line[0] == 'D') {
      if (previous == 0 || !ParseDLine(body, &records.back())) return std::nullopt;
    } else {
      return std::nullopt;
    }
    previous = line[0];
  }
  return records;
}

}  // namespace cardenc
