// Values of database fields for a label's fields: the database server conversations answer
// them through IDatabaseValues; the label keeps the test value shown without a database.
#pragma once
#include <string>
#include <string_view>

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

// The language text that tells a negative database code: -6 a wrong column name, -5 no
// data, -2 and the rest a failed read; 0 for the codes that tell nothing (0 and up, -4).
int DatabaseErrorTextNumber(int code);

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
  // Database 2 is the label's own record set: without a source the label answers it.
  int myRequestDataFromDBserver(int database, const char16_t* column, char16_t* out, int capacity,
                                const char16_t* format, int zeroPad, int* error);
  // The same value straight into a string of at most maxChars characters (up to a
  // terminator, as a buffer would hold it), without a format: its length or a negative code.
  int RequestValue(int database, const char16_t* column, std::u16string& value, std::size_t maxChars);
  // The one rule of every database value with a format: a non-empty value shorter than the
  // format is filled at the end (zeros with zeroPad, else blanks) up to its length, a
  // longer one is cut. Filled at the end, a barcode's last place stays free for the check
  // digit its symbology puts there.
  static std::u16string FitToFormat(std::u16string value, std::size_t formatLength, int zeroPad);
  // The label's own record set (opened under its connection name when needed): the
  // column's value in the current record, or the first ("__1Name") and next ("__2Name")
  // column name. The value's length (cut to valueLength when that is not negative), or
  // kNoData (no connection, no column left) or kNoSuchColumn.
  int RequestFromRecordSet(const std::u16string& column, std::u16string& value, int valueLength, int trimBlanks);
  void DisplayDatabaseError(void* window, int database, int code, const char16_t* column);

  // The value a field shows in place of its database value while there is no database.
  void SetPatchText(std::u16string text) { patch_ = std::move(text); }
  const std::u16string& PatchText() const { return patch_; }

  static constexpr const char16_t* kFakeColumn = u"__DBFAKE__";
  static constexpr int kNoServer = -1;
  static constexpr int kNoData = -5;
  static constexpr int kNoSuchColumn = -6;
  static constexpr int kRecordSet = 2;  // the database number of the label's own records
  static constexpr const char16_t* kFirstName = u"__1Name";
  static constexpr const char16_t* kNextName = u"__2Name";

 private:
  // RequestFromRecordSet of a column seen whole (column) and as the terminated text the
  // record set looks up (terminated)
  int FromRecordSet(std::u16string_view column, const char16_t* terminated, std::u16string& value, int valueLength,
                    int trimBlanks);

  CLabel* label_;
  IDatabaseValues* source_ = nullptr;
  std::u16string patch_;
  int columnWalk_ = 0;  // the next column "__2Name" answers
};
