// The record set of a label whose database is a data-source alias of the ODBC data source
// module, reached only through its DbIf_ entry points: one select statement made of the
// alias's select list, tables and filter, every row read once into memory as its list of
// values (never joined into one text and split again), and the current row's values by
// column. The designer makes one for every label while [Options] NewDbIf is off.
#pragma once
#include <string>
#include <vector>

#include "designer/datadialogs/RuleTexts.h"
#include "engine/label/content/RecordSet.h"

struct DbIfSessionTag;

namespace designer {

class CInternalDB : public CRecordSet {
 public:
  static constexpr int kColumnNameChars = 199;

  // Opens the module session and points it at the alias store of `aliasFolder` (the
  // folder of [Directories] DsBridgePath; empty: the module's own). `words` gives the
  // reasons' texts; without it the label's language does.
  CInternalDB(CLabel* label, tagLABEL_DATA* data, const std::u16string& aliasFolder, TextOf words = {});
  ~CInternalDB() override;

  // The opened flag (0 when the alias does not exist or cannot be opened). The name is
  // matched against the stored aliases without regard to case.
  int OpenDatabaseSource(const std::u16string& alias);
  void CloseSource();
  // The connection wizard; 1 and the new alias's name when one was made. `noLabelsCaption`
  // is the caption of the number-of-labels column, `language` the designer's language.
  int CreateAlias(std::u16string& name, const std::u16string& noLabelsCaption, const std::u16string& language);
  // The alias wizard on `name`; its result (0: no change). Afterwards the current record
  // is read again and the label refreshed.
  int EditAlias(const std::u16string& name, const std::u16string& noLabelsCaption, const std::u16string& language);
  int GotoFirstRecord();
  // Reads every row once per open; 1 when there is a first row.
  int ReadRecords();
  int GotoRecord(int index);
  // The entry with exactly this name, or -1.
  int FindFieldIndex(const std::u16string& name) const;
  void StoreRecordValues(const std::vector<std::u16string>& row);

  // The stored alias names, in the store's order.
  std::vector<std::u16string> AliasNames();
  int DeleteAlias(const std::u16string& name);
  // Moves the select list's column `from` to `to` (0-based) and saves the alias.
  int MoveColumn(int from, int to);

  const std::u16string& AliasName() const { return alias_; }
  const std::u16string& Statement() const { return statement_; }
  // The names the column types were asked for, one per column.
  const std::vector<std::u16string>& TypeNames() const { return typeNames_; }
  int Opened() const { return opened_; }
  int IsUnicode() const { return unicode_; }
  // Why the last read stopped; empty when it did not.
  const std::u16string& LastError() const { return lastError_; }
  DbIfSessionTag* Session() const { return session_; }

  // The label's database functions.
  int Init(const char16_t* workFolder, const char16_t* moduleFolder) override;
  int HasSession() const override { return session_ != nullptr; }
  int OpenConnection(const char16_t* name) override { return OpenDatabaseSource(name ? name : u""); }
  void CloseConnection() override { CloseSource(); }
  int Connected() const override { return opened_; }
  int GetNoFields() const override { return session_ ? int(columns_.size()) : 0; }
  int GetNoRecords() const override { return session_ ? recordCount_ : 0; }
  int GetCurRecord() const override { return session_ ? current_ : 0; }
  int EnumDbFields(int* index, char16_t* name) override;
  int CheckIfBinaryData(const char16_t* name) override;
  int GetNoLabelColumn() override;
  int FindField(const char16_t* name) const override { return name ? FindFieldIndex(name) : -1; }
  int GetTextData(const char16_t* column, char16_t* value) override;
  int GetTextRecord(std::vector<std::u16string>& list) override;
  std::u16string ColumnValue(int index) const override;
  int ReadFirstRecord(int) override { return GotoFirstRecord(); }
  int ReadNextRecord() override { return GotoRecord(current_ + 1); }
  int ReadPreviousRecord() override { return GotoRecord(current_ - 1); }
  int ReadLastRecord() override { return GotoRecord(recordCount_ - 1); }
  int ReadGivenRecord(int index) override { return GotoRecord(index); }

  // How many rows were fetched from the module since the session opened (for tests).
  long long RowsFetched() const { return rowsFetched_; }

 private:
  struct Column {
    std::u16string name;
    int binary = 0;
    int type = 0;
    std::u16string value;
  };
  int SwitchOnCustomSetting(const std::u16string& caption, const std::u16string& language);
  void MoveNoLabelsColumnFirst();
  bool FetchRow(bool first, std::vector<char16_t>& buffer, std::vector<std::u16string>& values, bool counted);
  void RefreshLabel();

  std::u16string alias_;
  DbIfSessionTag* session_ = nullptr;
  int opened_ = 0;
  int unicode_ = 0;
  int recordCount_ = 0;
  int current_ = 0;
  std::vector<Column> columns_;
  std::u16string statement_;
  std::vector<std::vector<std::u16string>> rows_;
  bool rowsRead_ = false;
  int queryColumns_ = 0;
  std::vector<std::u16string> typeNames_;
  std::u16string lastError_;
  TextOf words_;
  long long rowsFetched_ = 0;
};

// After a record move: the label's fields read the record and its view is redrawn.
void RefreshLabelForRecord(CLabel& label);

// The maker the designer registers for new labels while [Options] NewDbIf is off.
std::unique_ptr<CRecordSet> MakeInternalDB(CLabel* label, tagLABEL_DATA* data);

}  // namespace designer
