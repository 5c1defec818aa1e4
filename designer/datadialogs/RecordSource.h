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
  // Whether the database can be read now: its connection is open or opens now. A source
  // without connections of its own is always usable.
  virtual bool Usable(int /*database*/) { return true; }
};

class LabelRecordSource : public RecordSource {
 public:
  explicit LabelRecordSource(CLabel& label) : label_(label) {}
  std::vector<std::u16string> Columns(int database) override;
  std::optional<std::u16string> Value(int database, const std::u16string& column, int maxChars) override;
  // Database 2 through the remote link's own-database conversation when the label has a
  // link, else the label's own connection under its connection name; database 1 only
  // through the link.
  bool Usable(int database) override;

 private:
  CLabel& label_;
};

}  // namespace designer
