#include "logoeditor/EditorTexts.h"

#include <map>
#include <string>

namespace logo {

namespace {
constexpr std::string_view kTexts =
#include "EditorTexts.inc"
    ;

std::map<std::string, QString, std::less<>> ReadTexts() {
  std::map<std::string, QString, std::less<>> texts;
  std::string_view rest = kTexts;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    const std::size_t eq = line.find(" = \"");
    if (line.empty() || line[0] == ';' || line[0] == '[' || eq == std::string_view::npos) continue;
    std::string_view text = line.substr(eq + 4);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    if (!text.empty() && text.back() == '"') text.remove_suffix(1);
    texts.emplace(std::string(line.substr(0, eq)), QString::fromUtf8(text.data(), qsizetype(text.size())));
  }
  return texts;
}
}  // namespace

QString EditorText(std::string_view key) {
  static const auto texts = ReadTexts();
  const auto it = texts.find(key);
  return it == texts.end() ? QString::fromUtf8(key.data(), qsizetype(key.size())) : it->second;
}

}  // namespace logo
