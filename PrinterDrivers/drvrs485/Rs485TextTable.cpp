#include "PrinterDrivers/drvrs485/Rs485TextTable.h"

#include <algorithm>

#include "PrinterDrivers/framework/DriverFrame.h"
#include "PrinterDrivers/framework/util/DriverText.h"
#include "platform/text/Codepage.h"

namespace {

constexpr unsigned kDefaultCodePage = 1250;
constexpr std::string_view kCodePageLine = ";CODEPAGE=";

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A quoted text with its escapes, or the text up to the next blank; the rest behind it.
std::string Word(std::string_view& rest) {
  rest = Trimmed(rest);
  std::string out;
  if (!rest.empty() && rest.front() == '"') {
    const std::string line(rest.substr(1));
    int length = 0;
    const char* behind = drvutil::UnescapeQuotedText(&length, out, line.c_str());
    rest.remove_prefix(1 + std::size_t(behind - line.c_str()));
    return out;
  }
  const std::size_t end = std::min(rest.find_first_of(" \t="), rest.size());
  out = std::string(rest.substr(0, end));
  rest.remove_prefix(end);
  return out;
}

}  // namespace

std::optional<Rs485TextTable> Rs485TextTable::Load(std::string_view source, std::span<const Rs485TextKey> keys) {
  Rs485TextTable table;
  unsigned codePage = kDefaultCodePage;
  std::size_t at = 0;
  while (at < source.size()) {
    std::size_t end = source.find('\r', at);
    if (end == std::string_view::npos) end = source.size();
    std::string text;
    for (char c : source.substr(at, end - at))
      if (c != '\n') text += c;
    at = end + 1;
    if (text.size() > kMaxLineChars) text.resize(kMaxLineChars);
    std::string_view line = Trimmed(text);
    if (line.starts_with(kCodePageLine)) {
      codePage = unsigned(std::atoi(std::string(line.substr(kCodePageLine.size())).c_str()));
      continue;
    }
    if (line.empty() || line.front() == ';') continue;
    // from the first ";" on the line is a comment, inside quotes too
    line = Trimmed(line.substr(0, line.find(';')));
    std::string_view rest = line;
    const std::string key = Word(rest);
    rest = Trimmed(rest);
    if (rest.empty() || rest.front() != '=') continue;
    rest.remove_prefix(1);
    const std::string value = Word(rest);
    const auto known = std::find_if(keys.begin(), keys.end(), [&](const Rs485TextKey& k) { return key == k.key; });
    if (known == keys.end()) continue;
    if (table.entries_.size() >= kMaxEntries) {
      DriverTrace("language text beyond %zu entries: the rest is not read", kMaxEntries);
      table.full_ = true;
      break;
    }
    table.entries_.emplace_back(known->number, plat::ToUtf16(value, codePage));
  }
  if (table.entries_.empty()) return std::nullopt;
  std::stable_sort(table.entries_.begin(), table.entries_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return table;
}

std::u16string Rs485TextTable::Text(int number) const {
  const auto found =
      std::lower_bound(entries_.begin(), entries_.end(), number, [](const auto& e, int n) { return e.first < n; });
  return found != entries_.end() && found->first == number ? found->second : std::u16string();
}
