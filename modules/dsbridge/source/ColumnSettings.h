// Per-column settings of a definition, found by column name: the decimals list and the
// column formats list run parallel to the loaded select list ("[table].[column]" entries).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dsbridge {

// The items of a comma list; an item in double quotes is unescaped and may hold commas.
std::vector<std::u16string> ReadSettingItems(std::u16string_view list);
// The item of the first select-list entry whose column part equals the column name (case
// counts); false when none matches or the list ends first.
bool FindColumnItem(std::u16string_view selectList, std::u16string_view list, std::u16string_view column,
                    std::u16string& item);
// The decimals setting of a column: -1 when none applies.
std::int8_t ColumnDecimals(std::u16string_view selectList, std::u16string_view decimalsList,
                           std::u16string_view column);
// The format text of a column: empty when none applies.
std::u16string ColumnFormatText(std::u16string_view selectList, std::u16string_view formats,
                                std::u16string_view column);
// The table part of the select list's entry `index` (from 0), brackets and blanks removed;
// empty when the list has no such entry.
std::u16string SelectListTable(std::u16string_view selectList, int index);

}  // namespace dsbridge
