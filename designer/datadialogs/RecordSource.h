// The columns of a label's databases and their values in the current record, as the data
// dialogs show them: database 2 is the label's own record set, database 1 the database
// server program the label's remote link converses with.
#pragma once
#include <optional>
#include <string>
#include <vector>

class CLabel;

namespace designer {

class RecordSource {
 public:
  virtual ~RecordSource() = default;
  virtual std::vector<std::u16string> Columns(int database) = 0;
  // The column's value in the current record, at most `maxChars`; nothing when it cannot
  // be fetched.
  virtual std::optional<std::u16string> Value(int database, const std::u16string& column, int maxChars) = 0;
};

class LabelRecordSource : public RecordSource {
 public:
  explicit LabelRecordSource(CLabel& label) : label_(label) {}
  std::vector<std::u16string> Columns(int database) override;
  std::optional<std::u16string> Value(int database, const std::u16string& column, int maxChars) override;

 private:
  CLabel& label_;
};

}  // namespace designer
