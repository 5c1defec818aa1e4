#include "engine/label/content/LabelVariablesIO.h"

#include <filesystem>
#include <string>

#include "engine/core/sql/Sql3If.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/files/DbFileIO.h"
#include "engine/label/model/Label.h"
#include "platform/file/FileIO.h"
#include "platform/text/Codepage.h"

namespace {

constexpr const char16_t* kTable = u"VARIABLES";
constexpr std::size_t kMaxStoredName = 400;
constexpr int kMaxSettingsChars = 32768;

std::u16string GlobalFilePath(const CWorkspace* workspace) {
  std::u16string path = workspace->MainDataDir();
  if (!path.empty() && path.back() != u'/') path.push_back(u'/');
  return path + CLabelVariablesIO::kGlobalFileName;
}

// The global file is a label file without a key of its own, made whole when missing.
bool OpenGlobalFile(CWorkspace* workspace, CDbFileIO& file, int create) {
  if (!workspace || workspace->MainDataDir().empty()) return false;
  const std::u16string path = GlobalFilePath(workspace);
  if (create && !std::filesystem::exists(plat::PathFromWide(path.c_str()))) file.CreateEmptyLabelFile(path.c_str());
  return file.OpenLabelFile(path.c_str(), 0, 0) != 0;
}

void DestroyAll(std::vector<CLabelVariable*>& table) {
  for (CLabelVariable* v : table) delete v;
  table.clear();
}

}  // namespace

int CLabelVariablesIO::SaveVariables(CSql3If& db, const std::vector<CLabelVariable*>& table, int global) {
  if (!db.SQL3_StartTransaction()) return 0;
  bool ok = true;
  if (!db.SQL3_CheckIfTableExists(kTable))
    ok = db.SQL3_CreateTable(kTable, u"", {u"NAME"}, {}, {u"TYPE", u"SETTINGS"}, {u"", u""}) != 0;
  ok = ok && db.SQL3_DeleteRecords(kTable, {}, {}, true) != 0;
  std::u16string settings(kMaxSettingsChars + 1, u'\0');
  for (const CLabelVariable* v : table) {
    if (!ok) break;
    const CLabelVariable_Common* data = v ? v->GetCommonVariable() : nullptr;
    if (!data || data->GetGlobal() != (global ? 1 : 0)) continue;
    std::u16string name = v->GetName();
    if (name.size() > kMaxStoredName) name.resize(kMaxStoredName);
    data->GetJsonStringFromData(settings.data(), kMaxSettingsChars + 1);
    ok = db.SQL3_InsertOrUpdateRecord(kTable, 0, {u"NAME"}, {name}, {u"TYPE", u"SETTINGS"},
                                      {data->GetTypeName(), settings.c_str()}, 0) != 0;
  }
  // a failed row leaves the table as it was rather than half written
  if (!ok) {
    db.SQL3_RollbackTransaction();
    return 0;
  }
  return db.SQL3_CommitTransaction() ? 1 : 0;
}

int CLabelVariablesIO::ReadVariablesFromLabelFile(CSql3If& db, std::vector<CLabelVariable*>& table, int clear,
                                                  CLabel* label) {
  if (clear) DestroyAll(table);
  CSql3If::StringList row;
  SQL3_SelectionHandle h = db.SQL3_ReadFirstRecord(row, kTable, {u"NAME", u"TYPE", u"SETTINGS"}, {}, {}, 0);
  while (h) {
    if (row.size() == 3) {
      const int type = CLabelVariable_Common::GetTypeFromName(row[1].c_str());
      if (CLabelVariable_Common* data = type >= kVarPrinter && type <= kVarConcatenate
                                            ? CLabelVariable_Common::Create(type, label)
                                            : nullptr) {
        data->SetDataFromJsonString(row[2].c_str());
        table.push_back(new CLabelVariable(row[0].c_str(), data));
      }
    }
    h = db.SQL3_ReadNextRecord(h, row);
  }
  return 1;
}

std::u16string CLabelVariablesIO::UnreadableSettings(CSql3If& db) {
  if (!db.SQL3_CheckIfTableExists(kTable)) return {};
  CSql3If::StringList row;
  std::u16string problem;
  SQL3_SelectionHandle h = db.SQL3_ReadFirstRecord(row, kTable, {u"NAME", u"SETTINGS"}, {}, {}, 0);
  while (h && problem.empty()) {
    if (row.size() == 2)
      if (const std::string why = CLabelVariable_Common::SettingsProblem(row[1].c_str()); !why.empty())
        problem = u"the settings of its variable \"" + row[0].substr(0, 200) + u"\" are " + plat::Utf8ToUtf16(why);
    if (problem.empty()) h = db.SQL3_ReadNextRecord(h, row);
  }
  if (h) db.SQL3_CloseSelectionHandle(h);
  return problem;
}

int CLabelVariablesIO::Var_SaveAllVariablesToFiles(const char16_t* labelPath, int withGlobal) {
  int result = 0;
  if (withGlobal) {
    CDbFileIO global(label_, workspace_ ? &workspace_->SqlEngine() : nullptr, kGlobalFileVersion,
                     kGlobalProgramVersion, u"", 1);
    if (OpenGlobalFile(workspace_, global, 1)) {
      result = global.SaveVariables(*table_, 1);
      global.CloseLabelFile();
    }
  }
  if (label_) {
    if (!labelPath || !*labelPath || !workspace_) return 0;
    // a reader of its own with the label files' key: the label's reader may hold its file open
    CDbFileIO file(label_, &workspace_->SqlEngine(), CDbFileIO::kFileVersion, u"",
                   workspace_->Get_SQLite_LabelPassword(), workspace_->sqliteLabelFilesWithoutKey);
    if (!file.OpenLabelFile(labelPath, 0, 0)) return 0;
    result = file.SaveVariables(*table_, 0);
    file.CloseLabelFile();
  }
  return result;
}

int CLabelVariablesIO::VAR_ReadVariablesFromLabelFileAndGlobalFile(int globalOnly, int clear) {
  int result = 0;
  CDbFileIO global(label_, workspace_ ? &workspace_->SqlEngine() : nullptr, kGlobalFileVersion, kGlobalProgramVersion,
                   u"", 1);
  if (OpenGlobalFile(workspace_, global, 0)) {
    result = global.ReadVariablesFromLabelFile(*table_, clear);
    global.CloseLabelFile();
  } else if (clear) {
    // without a global file the table is still emptied, so a label read twice holds its
    // variables once
    DestroyAll(*table_);
  }
  if (globalOnly || !label_) return result;
  CSql3If* labelFile = label_->DbFileIO().Database();
  if (!labelFile) return 0;
  return ReadVariablesFromLabelFile(*labelFile, *table_, 0, label_);
}

CLabelVariable* CLabelVariablesIO::Var_GetLabelVariableFromName(const char16_t* name, int global) const {
  if (!name) return nullptr;
  const std::u16string_view wanted(name);
  for (CLabelVariable* v : *table_) {
    const CLabelVariable_Common* data = v ? v->GetCommonVariable() : nullptr;
    if (data && wanted == v->GetName() && data->GetGlobal() == (global ? 1 : 0)) return v;
  }
  return nullptr;
}

void CLabelVariablesIO::Var_ClearVariableTable(int globalOnly) {
  if (!globalOnly) {
    DestroyAll(*table_);
    return;
  }
  for (std::size_t i = table_->size(); i-- > 0;) {
    CLabelVariable* v = (*table_)[i];
    if (v && v->GetCommonVariable() && v->GetCommonVariable()->GetGlobal()) {
      delete v;
      table_->erase(table_->begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

int CLabelVariablesIO::VAR_FindIItemInVector(const CLabelVariable* variable) const {
  for (std::size_t i = 0; i < table_->size(); ++i)
    if ((*table_)[i] == variable) return static_cast<int>(i);
  return -1;
}

void CLabelVariablesIO::VAR_DeleteVariableFromVector(int index) {
  if (index >= 0 && index < static_cast<int>(table_->size())) table_->erase(table_->begin() + index);
}

CLabelVariable* CLabelVariablesIO::Var_GetLabelVariable(int index) const {
  return index >= 0 && index < static_cast<int>(table_->size()) ? (*table_)[static_cast<std::size_t>(index)] : nullptr;
}
