// Values of database fields for a label's fields: the database server conversations answer
// them through IDatabaseValues; the label keeps the test value shown without a database.
#pragma once
#include <string>

class CLabel;

// Implemented by whatever holds the label's database server conversations.
class IDatabaseValues {
 public:
  virtual ~IDatabaseValues() = default;
  // The current record's value of the column of database `database`: 0 or more on success,
  // a negative code otherwise (-6 to -1 have texts).
  virtual int RequestDataFromDBserver(CLabel& label, int database, const char16_t* column, std::u16string& value) = 0;
  // Shows the message of a negative code; nothing for 0.
  virtual void DisplayDatabaseError(CLabel& label, void* window, int database, int code, const char16_t* column) = 0;
};

class CLabelDbValues {
 public:
  explicit CLabelDbValues(CLabel* label) : label_(label) {}

  // Not owned; null: no database server, every request fails.
  void SetSource(IDatabaseValues* source) { source_ = source; }
  IDatabaseValues* Source() const { return source_; }

  // The column's value in out (capacity characters with the terminator), CR and LF kept.
  // With a non-empty format a non-empty value is padded on the right with blanks (zeros
  // with zeroPad) or cut to the format's length. The column "__DBFAKE__" answers the
  // patch text. Answers the length, or a negative code (*error set) on failure.
  int myRequestDataFromDBserver(int database, const char16_t* column, char16_t* out, int capacity,
                                const char16_t* format, int zeroPad, int* error);
  void DisplayDatabaseError(void* window, int database, int code, const char16_t* column);

  // The value a field shows in place of its database value while there is no database.
  void SetPatchText(std::u16string text) { patch_ = std::move(text); }
  const std::u16string& PatchText() const { return patch_; }

  static constexpr const char16_t* kFakeColumn = u"__DBFAKE__";
  static constexpr int kNoServer = -1;

 private:
  CLabel* label_;
  IDatabaseValues* source_ = nullptr;
  std::u16string patch_;
};
