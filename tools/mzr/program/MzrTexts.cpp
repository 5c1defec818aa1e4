#include "tools/mzr/program/MzrTexts.h"

#include <map>
#include <string>

#include "modules/langstrings/LangFileParser.h"
#include "platform/text/Codepage.h"

namespace mzr {

namespace {
constexpr std::string_view kTexts =
#include "MzrTexts.inc"
    ;

std::map<std::string, QString, std::less<>> ReadTexts() {
  std::map<std::string, QString, std::less<>> texts;
  langstrings::ParseOptions options;
  options.codePage = plat::CP_UTF8;
  for (const auto& t : langstrings::ParseLanguageFile(kTexts, options))
    texts.emplace(plat::Utf16ToUtf8(t.key), QString::fromStdU16String(t.text));
  return texts;
}
}  // namespace

QString Text(std::string_view key) {
  static const auto texts = ReadTexts();
  const auto it = texts.find(key);
  return it == texts.end() ? QString::fromUtf8(key.data(), qsizetype(key.size())) : it->second;
}

}  // namespace mzr
