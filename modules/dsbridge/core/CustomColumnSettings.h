// Custom column settings: named columns a caller asks the definition for, such as the
// column that holds the number of labels. A caller enables them as "[name:flag:column]"
// groups; an alias keeps the names in select-list order.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace dsbridge {

struct CUSTOM_COLUMN_SETTING {
  std::u16string name;
  int flag = 0;
  std::u16string column;
};

inline constexpr std::size_t kMaxCustomColumnSettings = 10;
inline constexpr std::size_t kMaxCustomSettingChars = 99;

// Reads the groups of the text into `table`: 1 when every group is valid (an empty text
// gives none). Beyond ten groups, or a name or column over 99 characters, the text is
// refused. A refused text leaves the table as it was.
int ParseCustomColumnSettings(std::u16string_view text, std::vector<CUSTOM_COLUMN_SETTING>& table);

// The position of `name` (any case) in the comma-separated names, and the select-list
// entry at that position in `column`; -1 and an empty column when either text is empty or
// the name is not there.
int FindCustomSettingColumn(std::u16string_view names, std::u16string_view selectList, std::u16string_view name,
                            std::u16string& column);

}  // namespace dsbridge
