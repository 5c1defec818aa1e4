// Moving one column of the select list, and the custom column a caller asks for by name.
#include "modules/dsbridge/core/DbIfCore.h"
#include "modules/dsbridge/core/ListText.h"
#include "modules/dsbridge/source/DBSource.h"

namespace dsbridge {

namespace {

constexpr std::u16string_view kSeparator = u",";

// A parallel list fitted to the select list's entries, then moved with it; an empty list
// stays empty.
void MoveParallel(std::u16string& list, int count, int from, int to) {
  if (list.empty()) return;
  list = MoveListItem(FitListItemCount(list, count, kSeparator), from, to, kSeparator);
}

}  // namespace

int CDbIfCore::ChangeSelectedColumnPosition(int from, int to) {
  SourceDefinition& d = main_->definition;
  if (d.loadedSelectList.empty()) return 0;
  const int count = CountOccurrences(d.loadedSelectList, kSeparator) + 1;
  if (from < 0 || from >= count) return 0;
  if (from == to) return 1;
  if (to < 0 || to >= count) return 0;
  const std::u16string moved = MoveListItem(d.loadedSelectList, from, to, kSeparator);
  // The parallel lists are matched against the loaded select list: it moves with them.
  d.loadedSelectList = d.selectList = moved;
  SourceDefinition& second = second_->definition;
  second.loadedSelectList = second.selectList = moved;
  MoveParallel(d.decimalsList, count, from, to);
  MoveParallel(d.columnAliases, count, from, to);
  MoveParallel(d.columnFormats, count, from, to);
  MoveParallel(d.customColumnSettings, count, from, to);
  second.columnAliases = d.columnAliases;
  second.customColumnSettings = d.customColumnSettings;
  // A move changes the order only: the alias keeps its own filter.
  return SaveAlias(main_->aliasName, true);
}

int CDbIfCore::GetColumnForCustomSetting(std::u16string_view name, std::u16string& column) const {
  const SourceDefinition& d = main_->definition;
  return FindCustomSettingColumn(d.customColumnSettings, d.loadedSelectList, name, column);
}

}  // namespace dsbridge
