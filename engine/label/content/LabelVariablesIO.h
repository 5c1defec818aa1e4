// The label's variable table and its files: the label's own variables in its SQLite label
// file, the global ones, shared by all labels, in "OvnExtra.dta" in the main data folder.
#pragma once
#include <vector>

#include "engine/label/content/LabelVariable.h"

class CLabel;
class CSql3If;
class CWorkspace;

class CLabelVariablesIO {
 public:
  static constexpr const char16_t* kGlobalFileName = u"OvnExtra.dta";
  // The label file form and program version the global file is made with.
  static constexpr const char16_t* kGlobalFileVersion = u"1.01";
  static constexpr const char16_t* kGlobalProgramVersion = u"7.0.001.151";

  // The label may be null (the global variables alone); the table belongs to the caller.
  CLabelVariablesIO(CLabel* label, std::vector<CLabelVariable*>* table, CWorkspace* workspace)
      : label_(label), table_(table), workspace_(workspace) {}
  CLabelVariablesIO(const CLabelVariablesIO&) = delete;
  CLabelVariablesIO& operator=(const CLabelVariablesIO&) = delete;

  // With withGlobal the global variables go to the global file (created when missing); then
  // the label's own go to labelPath. 1 when the last part written succeeded.
  int Var_SaveAllVariablesToFiles(const char16_t* labelPath, int withGlobal);
  // The global file's variables (clear empties the table first), then, unless globalOnly,
  // those of the label's open label file appended.
  int VAR_ReadVariablesFromLabelFileAndGlobalFile(int globalOnly, int clear);
  // The first variable in table order with exactly this name and global flag; null when none.
  CLabelVariable* Var_GetLabelVariableFromName(const char16_t* name, int global) const;
  // With globalOnly only the global variables are destroyed; the others keep their order.
  void Var_ClearVariableTable(int globalOnly);
  CLabelVariable_Common* Var_CreateNewVariable(int type) const { return CLabelVariable_Common::Create(type, label_); }
  static CLabelVariable_Common* Var_Clone(const CLabelVariable_Common* data) { return data ? data->Clone() : nullptr; }
  static void VAR_DeleteVariable(CLabelVariable_Common* data) { delete data; }
  int VAR_FindIItemInVector(const CLabelVariable* variable) const;
  std::vector<CLabelVariable*>& VAR_GetVectorVariable() { return *table_; }
  // Removes the entry without destroying it.
  void VAR_DeleteVariableFromVector(int index);
  int VAR_GetNoVariables() const { return static_cast<int>(table_->size()); }
  CLabelVariable* Var_GetLabelVariable(int index) const;
  void Var_AddNewVariableToLabel(CLabelVariable* variable) { table_->push_back(variable); }

  // The VARIABLES table of an open label file: every row is replaced by the variables whose
  // global flag equals `global`; 0 when a row could not be written (nothing changes then).
  static int SaveVariables(CSql3If& db, const std::vector<CLabelVariable*>& table, int global);
  // Appends a variable for each row of the five kinds with a data class; clear destroys the
  // table's variables first. Data objects that need a label get `label`.
  static int ReadVariablesFromLabelFile(CSql3If& db, std::vector<CLabelVariable*>& table, int clear, CLabel* label);
  // Why the VARIABLES table of an open label file cannot be read whole (a row whose
  // settings are not a JSON object, or nested too deep); empty when it can.
  static std::u16string UnreadableSettings(CSql3If& db);

 private:
  CLabel* label_;
  std::vector<CLabelVariable*>* table_;
  CWorkspace* workspace_;
};
