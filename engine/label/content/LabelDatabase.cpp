// The label's database operations: thin forms of its record set.
#include "engine/core/util/WideStrings.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/model/Label.h"
#include "engine/label/content/NewDb.h"

int CLabel::Db_Init(const char16_t* workFolder) {
  const std::u16string modules = workspace_ ? workspace_->DllPath() : std::u16string();
  return newDb_->Init(workFolder, modules.c_str());
}
int CLabel::Db_OkConnected() { return newDb_->Connected(); }
int CLabel::Db_OpenConnection(const char16_t* name) { return newDb_->OpenConnectionGetFirstRecData(name, nullptr); }
void CLabel::Db_CloseConnection() { newDb_->CloseConnection(); }
int CLabel::Db_EnumDbFields(int* index, char16_t* name) { return newDb_->EnumDbFields(index, name); }
int CLabel::Db_CheckIfBinaryData(const char16_t* name) { return newDb_->CheckIfBinaryData(name); }
int CLabel::Db_GetNoFields() { return newDb_->GetNoFields(); }
int CLabel::Db_GetNoLabelColumn() { return newDb_->GetNoLabelColumn(); }
int CLabel::Db_GetNoRecords() { return newDb_->GetNoRecords(); }
int CLabel::Db_GetCurRecord() { return newDb_->GetCurRecord(); }
int CLabel::Db_GetTextData(const char16_t* column, char16_t* value) { return newDb_->GetTextData(column, value); }
int CLabel::Db_GetTextRecord(std::vector<std::u16string>& list) { return newDb_->GetTextRecord(list); }
int CLabel::Db_ReadFirstRecord() { return newDb_->ReadFirstRecord(0); }
int CLabel::Db_ReadNextRecord() { return newDb_->ReadNextRecord(); }
int CLabel::Db_ReadPreviousRecord() { return newDb_->ReadPreviousRecord(); }
int CLabel::Db_ReadLastRecord() { return newDb_->ReadLastRecord(); }
int CLabel::Db_ReadGivenRecord(int index) { return newDb_->ReadGivenRecord(index); }

int CLabel::Db_GetTextRecord_FromExternal(char16_t* out, int size, char separator) {
  std::vector<std::u16string> list;
  const int columns = newDb_->GetTextRecord(list);
  if (out && size > 0) {
    out[0] = 0;
    ovn::JoinStrings(out, size, list, char16_t(static_cast<unsigned char>(separator)));
  }
  return columns;
}
