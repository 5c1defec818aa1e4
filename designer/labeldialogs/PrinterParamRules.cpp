#include "designer/labeldialogs/PrinterParamRules.h"

#include <algorithm>
#include <cstring>

#include "platform/text/WideStrings.h"

namespace designer {

std::vector<std::u16string> DriverKeywords(const char* const* list) {
  std::vector<std::u16string> words;
  if (!list) return words;
  // the drivers end their lists with an empty text (older ones with a null pointer)
  for (; *list && **list; ++list) {
    const char* s = *list;
    if (std::strncmp(s, "__", 2) == 0) continue;
    words.push_back(ovn::Utf8StringToWide(std::string_view(s, strnlen(s, 255))));
  }
  return words;
}

bool AppendKeyword(std::u16string& text, const std::u16string& keyword, std::size_t limit) {
  if (keyword.empty()) return false;
  const std::size_t blank = text.empty() ? 0 : 1;
  if (text.size() + blank + keyword.size() > std::min(limit, kParamTextMax)) return false;
  if (blank) text += u' ';
  text += keyword;
  return true;
}

std::size_t ParamTextLimit(const std::u16string& model) {
  const std::size_t used = model.empty() ? 0 : model.size() + 1;
  return used >= kStoredParamTextMax ? 0 : std::min(kParamTextMax, kStoredParamTextMax - used);
}

int StoredCharTable(const QString& text) {
  bool ok = false;
  const int n = text.toInt(&ok);
  return ok && n >= 0 && n <= kCharTableMax ? n : 0;
}

QValidator::State CharTableValidator::validate(QString& input, int&) const {
  if (input.isEmpty()) return Intermediate;
  if (input.size() > 3) return Invalid;
  for (QChar c : input)
    if (c < u'0' || c > u'9') return Invalid;
  return input.toInt() <= kCharTableMax ? Acceptable : Invalid;
}

}  // namespace designer
