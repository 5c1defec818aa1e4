#include "designer/datadialogs/RecordSource.h"

#include "engine/label/content/NewDb.h"
#include "engine/label/control/LabelRemoteLink.h"
#include "engine/label/model/Label.h"

namespace designer {

std::vector<std::u16string> LabelRecordSource::Columns(int database) {
  std::vector<std::u16string> out;
  if (database == 1) {
    // the database server program's conversation lists its names
    if (ILabelRemoteLink* link = label_.GetRemoteLink()) out = link->ColumnNames(1);
    return out;
  }
  if (database != 2) return out;
  char16_t name[CNewDb::kColumnNameChars + 1] = {};
  for (int i = 0; label_.Db_EnumDbFields(&i, name);) out.emplace_back(name);
  return out;
}

std::optional<std::u16string> LabelRecordSource::Value(int database, const std::u16string& column, int maxChars) {
  std::u16string value;
  if (database == 2) {
    std::u16string buffer(CNewDb::kValueChars + 1, u'\0');
    if (label_.Records().FindField(column.c_str()) < 0 || !label_.Db_GetTextData(column.c_str(), buffer.data()))
      return std::nullopt;
    value = buffer.c_str();
  } else if (ILabelRemoteLink* link = label_.GetRemoteLink()) {
    if (link->RequestData(database, column, value) < 0) return std::nullopt;
  } else {
    return std::nullopt;
  }
  if (static_cast<int>(value.size()) > maxChars) value.resize(static_cast<std::size_t>(maxChars));
  return value;
}

bool LabelRecordSource::Usable(int database) {
  ILabelRemoteLink* link = label_.GetRemoteLink();
  if (database == 2) {
    if (link) return link->IsOpenDBconnection(2) || link->OpenLabelConnection(label_) == 0;
    return label_.Db_OkConnected() || label_.OpenOwnDbConnection();
  }
  if (database == 1) return link && (link->IsOpenDBconnection(1) || link->OpenDBconnection(1) == 0);
  return false;
}

}  // namespace designer
