#include "modules/dsbridge/source/ColumnSettings.h"

#include "platform/text/Tokens.h"
#include "platform/text/WideStrings.h"

namespace dsbridge {

namespace {

// The bracketed names of a select list in order: [table] and [column] of each entry.
std::vector<std::u16string> BracketedNames(std::u16string_view list) {
  std::vector<std::u16string> names;
  std::size_t at = 0;
  while ((at = list.find(u'[', at)) != std::u16string_view::npos) {
    const std::size_t close = list.find(u']', at + 1);
    if (close == std::u16string_view::npos) break;
    names.emplace_back(list.substr(at + 1, close - at - 1));
    at = close + 1;
  }
  return names;
}

}  // namespace

std::vector<std::u16string> ReadSettingItems(std::u16string_view list) {
  std::vector<std::u16string> items;
  std::size_t i = 0;
  while (i < list.size()) {
    while (i < list.size() && list[i] == u' ') ++i;
    std::u16string item;
    if (i < list.size() && list[i] == u'"') {
      const std::u16string rest(list.substr(i + 1));
      const char16_t* end = ovn::UnescapeQuotedW(item, rest.c_str());
      i += 1 + static_cast<std::size_t>(end - rest.c_str());
    } else {
      const std::size_t comma = list.find(u',', i);
      const std::size_t stop = comma == std::u16string_view::npos ? list.size() : comma;
      item.assign(list.substr(i, stop - i));
      i = stop;
    }
    while (i < list.size() && list[i] == u' ') ++i;
    if (i < list.size() && list[i] == u',') ++i;
    items.push_back(std::move(item));
  }
  return items;
}

bool FindColumnItem(std::u16string_view selectList, std::u16string_view list, std::u16string_view column,
                    std::u16string& item) {
  const std::vector<std::u16string> names = BracketedNames(selectList);
  const std::vector<std::u16string> items = ReadSettingItems(list);
  for (std::size_t entry = 0; entry * 2 + 1 < names.size(); ++entry) {
    if (names[entry * 2 + 1] != column) continue;
    if (entry >= items.size()) return false;
    item = items[entry];
    return true;
  }
  return false;
}

std::int8_t ColumnDecimals(std::u16string_view selectList, std::u16string_view decimalsList,
                           std::u16string_view column) {
  std::u16string item;
  if (!FindColumnItem(selectList, decimalsList, column, item)) return -1;
  std::size_t i = 0;
  const bool negative = !item.empty() && item[0] == u'-';
  if (negative) ++i;
  while (i < item.size() && item[i] == u' ') ++i;
  if (i >= item.size() || item[i] < u'0' || item[i] > u'9') return -1;
  int value = 0;
  for (; i < item.size() && item[i] >= u'0' && item[i] <= u'9' && value < 1000; ++i) value = value * 10 + (item[i] - u'0');
  return static_cast<std::int8_t>(negative ? -value : value);
}

std::u16string ColumnFormatText(std::u16string_view selectList, std::u16string_view formats,
                                std::u16string_view column) {
  std::u16string item;
  return FindColumnItem(selectList, formats, column, item) ? item : std::u16string();
}

std::u16string SelectListTable(std::u16string_view selectList, int index) {
  std::vector<std::u16string> entries;
  ovn::SplitString(entries, selectList, u',');
  if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) return {};
  const std::u16string& e = entries[static_cast<std::size_t>(index)];
  const std::size_t open = e.find(u'[');
  const std::size_t close = open == std::u16string::npos ? open : e.find(u']', open + 1);
  if (close == std::u16string::npos) return {};
  return ovn::Trim(std::u16string_view(e).substr(open + 1, close - open - 1));
}

}  // namespace dsbridge
