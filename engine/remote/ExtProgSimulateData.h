// Simulated external-program database fields: a fixed list of names and values that
// stands in for a database server program when none answers, so that a label expecting
// one can still be shown and printed. Kept in the table EXTPROGFIELDS of a file in the
// SQLite label file's form (the configuration database).
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/label/files/DbFileIO.h"

class CWorkspace;
struct tagINIFILE_SETUPDATA;

class CExtProgSimulateData {
 public:
  CExtProgSimulateData() = default;
  ~CExtProgSimulateData() { Fld_ClearFieldsTable(); }
  CExtProgSimulateData(const CExtProgSimulateData&) = delete;
  CExtProgSimulateData& operator=(const CExtProgSimulateData&) = delete;

  // Non-zero when read; the list stays as it was when the file does not open, and is
  // empty when the read failed.
  int Fld_ReadFieldsFromFile(CWorkspace& workspace, const std::filesystem::path& file);
  int Fld_WriteFieldsToFile(CWorkspace& workspace, const std::filesystem::path& file) const;
  void Fld_ClearFieldsTable() { fields_.clear(); }
  int Fld_GetNoFields() const { return int(fields_.size()); }
  // Null for an index outside the list.
  const CExtProgSimulatedDbField* Fld_GetField(int index) const;
  static std::unique_ptr<CExtProgSimulatedDbField> Fld_CreateNewVariable(const std::u16string& name,
                                                                         const std::u16string& value);
  void Fld_AddNewField(std::unique_ptr<CExtProgSimulatedDbField> field);
  // The first field whose name equals `name` without regard to case; null when none.
  const CExtProgSimulatedDbField* Find(const std::u16string& name) const;

  // Reads the list from "Ovn.dbc" in the set-up block's configuration folder, or in the
  // setup folder when that is empty; the reader's result.
  int ReadExtProgSimulateFields(CWorkspace& workspace, const tagINIFILE_SETUPDATA& setup,
                                const std::filesystem::path& setupFolder);
  // 1 when the simulated fields stand in for database server conversations of that kind:
  // kind 1, the configuration code, both simulator settings on and at least one field.
  static int CheckIfExtprogFakeFieldsDefined(const tagINIFILE_SETUPDATA& setup, const CExtProgSimulateData* fields,
                                             int kind);
  static constexpr std::int32_t kConfigCode = 7956;

 private:
  ExtProgFieldList fields_;
};
