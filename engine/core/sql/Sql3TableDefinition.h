// The description of a table to create: its columns with type, NOT NULL, default and
// primary-key membership, and the CREATE TABLE statement written from them.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class SQL3_ColumnDefinition {
 public:
  enum Type { kInteger = 1, kBlob = 2, kText = 3 };  // any other value is TEXT as well

  // An INTEGER column always carries a default: its text read as a signed number
  // (0 when it has none) and written back as plain digits.
  SQL3_ColumnDefinition(int type, int notNull, int keyExclusion, std::u16string_view name,
                        std::u16string_view defaultValue);

  const std::u16string& Name() const { return name_; }
  int Type() const { return type_; }
  const std::u16string& Default() const { return default_; }
  int NotNull() const { return notNull_; }
  // 0 = the column belongs to the primary key.
  int KeyExclusion() const { return keyExclusion_; }

  // One line of the CREATE TABLE statement.
  std::u16string ColumnText() const;

 private:
  std::u16string name_;
  int type_;
  std::u16string default_;
  int notNull_;
  int keyExclusion_;
};

class SQL3_TableDefinition {
 public:
  explicit SQL3_TableDefinition(std::u16string_view tableName, std::u16string_view second = {});
  virtual ~SQL3_TableDefinition() = default;

  void AddColumn(int type, int notNull, int keyExclusion, std::u16string_view name, std::u16string_view defaultValue);

  const std::u16string& TableName() const { return tableName_; }
  const std::vector<std::unique_ptr<SQL3_ColumnDefinition>>& Columns() const { return columns_; }
  int ColumnCount() const { return static_cast<int>(columns_.size()); }

  // The CREATE TABLE statement, lines ended by CR LF.
  std::u16string CreateStatement() const;

 private:
  std::u16string tableName_;
  std::u16string second_;  // kept with the definition; the statement does not use it
  std::vector<std::unique_ptr<SQL3_ColumnDefinition>> columns_;
};
