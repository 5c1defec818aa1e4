#include "modules/dsbridge/core/CustomColumnSettings.h"

#include "platform/text/WideStrings.h"
#include "modules/dsbridge/core/SqlText.h"

namespace dsbridge {

namespace {

std::u16string_view TrimView(std::u16string_view s) {
  while (!s.empty() && ovn::IsWhiteSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && ovn::IsWhiteSpace(s.back())) s.remove_suffix(1);
  return s;
}

bool ReadGroup(std::u16string_view inner, CUSTOM_COLUMN_SETTING& out) {
  const std::size_t first = inner.find(u':');
  if (first == std::u16string_view::npos || first == 0) return false;
  const std::size_t second = inner.find(u':', first + 1);
  if (second == std::u16string_view::npos) return false;
  const std::u16string_view name = TrimView(inner.substr(0, first));
  const std::u16string_view flag = TrimView(inner.substr(first + 1, second - first - 1));
  const std::u16string_view column = TrimView(inner.substr(second + 1));
  if (flag != u"0" && flag != u"1") return false;
  if (name.empty() || column.empty()) return false;
  if (name.size() > kMaxCustomSettingChars || column.size() > kMaxCustomSettingChars) return false;
  out.name.assign(name);
  out.flag = flag == u"1" ? 1 : 0;
  out.column.assign(column);
  return true;
}

}  // namespace

int ParseCustomColumnSettings(std::u16string_view text, std::vector<CUSTOM_COLUMN_SETTING>& table) {
  std::u16string_view rest = TrimView(text);
  std::vector<CUSTOM_COLUMN_SETTING> read;
  while (!rest.empty()) {
    const std::size_t open = rest.find(u'[');
    const std::size_t close = rest.find(u']');
    if (open == std::u16string_view::npos || close == std::u16string_view::npos || close < open) return 0;
    if (read.size() == kMaxCustomColumnSettings) return 0;
    CUSTOM_COLUMN_SETTING s;
    if (!ReadGroup(rest.substr(open + 1, close - open - 1), s)) return 0;
    read.push_back(std::move(s));
    rest = TrimView(rest.substr(close + 1));
  }
  table = std::move(read);
  return 1;
}

int FindCustomSettingColumn(std::u16string_view names, std::u16string_view selectList, std::u16string_view name,
                            std::u16string& column) {
  column.clear();
  if (names.empty() || name.empty()) return -1;
  int position = 0;
  for (std::u16string_view rest = names;; ++position) {
    const std::size_t comma = rest.find(u',');
    if (ovn::CompareNoCase(TrimView(rest.substr(0, comma)), name) == 0) {
      column = GetListField(selectList, position, u',');
      return position;
    }
    if (comma == std::u16string_view::npos) return -1;
    rest.remove_prefix(comma + 1);
  }
}

}  // namespace dsbridge
