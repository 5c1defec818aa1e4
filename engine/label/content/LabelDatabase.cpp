// The label's database operations: thin forms of its record set.
#include "platform/text/WideStrings.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/model/Label.h"
#include "engine/label/content/NewDb.h"

int CLabel::Db_Init(const char16_t* workFolder) {
  const std::u16string modules = workspace_ ? workspace_->DllPath() : std::u16string();
  return Records().Init(workFolder, modules.c_str());
}
int CLabel::Db_OkConnected() { return Records().Connected(); }
int CLabel::Db_OpenConnection(const char16_t* name) { return Records().OpenConnection(name); }
void CLabel::Db_CloseConnection() { Records().CloseConnection(); }
int CLabel::Db_EnumDbFields(int* index, char16_t* name) { return Records().EnumDbFields(index, name); }
int CLabel::Db_CheckIfBinaryData(const char16_t* name) { return Records().CheckIfBinaryData(name); }
int CLabel::Db_GetNoFields() { return Records().GetNoFields(); }
int CLabel::Db_GetNoLabelColumn() { return Records().GetNoLabelColumn(); }
int CLabel::Db_GetNoRecords() { return Records().GetNoRecords(); }
int CLabel::Db_GetCurRecord() { return Records().GetCurRecord(); }
int CLabel::Db_GetTextData(const char16_t* column, char16_t* value) { return Records().GetTextData(column, value); }
int CLabel::Db_GetTextData(const char16_t* column, std::u16string& value) {
  value.clear();
  CRecordSet& records = Records();
  // the value whole, its column looked up once (this runs for every field of every record)
  if (!records.HasSession()) return 0;
  const int c = records.FindField(column);
  if (c < 0) return 0;
  value = records.ColumnValue(c);
  return 1;
}
int CLabel::Db_GetTextRecord(std::vector<std::u16string>& list) { return Records().GetTextRecord(list); }
int CLabel::Db_ReadFirstRecord() { return Records().ReadFirstRecord(0); }
int CLabel::Db_ReadNextRecord() { return Records().ReadNextRecord(); }
int CLabel::Db_ReadPreviousRecord() { return Records().ReadPreviousRecord(); }
int CLabel::Db_ReadLastRecord() { return Records().ReadLastRecord(); }
int CLabel::Db_ReadGivenRecord(int index) { return Records().ReadGivenRecord(index); }

int CLabel::Db_GetTextRecord_FromExternal(char16_t* out, int size, char separator) {
  std::vector<std::u16string> list;
  const int columns = Records().GetTextRecord(list);
  if (out && size > 0) {
    out[0] = 0;
    ovn::JoinStrings(out, size, list, char16_t(static_cast<unsigned char>(separator)));
  }
  return columns;
}
