// The shipped English language file as a text source by number, through the designer's key
// table: the words the rules tested without a started designer give their reasons in.
#pragma once
#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "designer/datadialogs/RuleTexts.h"
#include "designer/shell/DesignerTextKeys.h"
#include "testsupport/TestPaths.h"

namespace dialogtest {

// The file's escapes \" \\ \n \r \t; its texts are ASCII.
inline std::u16string Unescaped(const std::string& text) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += char16_t(text[i]);
      continue;
    }
    const char n = text[++i];
    out += n == 'n' ? u'\n' : n == 'r' ? u'\r' : n == 't' ? u'\t' : char16_t(n);
  }
  return out;
}

inline designer::TextOf ShippedText() {
  static const std::map<int, std::u16string> texts = [] {
    std::map<std::string, std::string> byKey;
    std::ifstream in(testsupport::SourceDir() + "/data/lang/OvnEng.lng", std::ios::binary);
    const std::regex line(R"re(^(ID[A-Z]*_\w+) = "(.*)"\r?$)re");
    std::smatch m;
    for (std::string l; std::getline(in, l);)
      if (std::regex_match(l, m, line)) byKey[m[1]] = m[2];
    std::map<int, std::u16string> out;
    for (const tagTEXTTABLE* t = designer::DesignerTextTable(); t->number != -1; ++t)
      if (const auto it = byKey.find(t->key); it != byKey.end())
        out[t->number] = Unescaped(it->second);
    return out;
  }();
  return [](int number) {
    const auto it = texts.find(number);
    return it == texts.end() ? std::u16string() : it->second;
  };
}

}  // namespace dialogtest
