// What a label asks of its own records, whichever connection kind serves them: a named
// connection of the database connection module (CNewDb), or a host's own record set that
// the host makes for every new label (the designer's data-source aliases). The label's Db_
// functions, the print job and the dialogs reach the records only through this.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/label/model/LabelMembers.h"

// The number of labels a record's count column asks for: a whole number up to 1000000, with
// blanks around it; 0 for an empty value or anything else. The print job, the print dialog's
// total and the table viewer read the column alike, so what they show is what is printed.
inline int LabelCountOf(std::u16string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  long long n = 0;
  std::size_t digits = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i, ++digits) {
    n = n * 10 + (text[i] - u'0');
    if (n > 1000000) return 0;
  }
  while (i < text.size() && text[i] == u' ') ++i;
  return digits && i == text.size() ? int(n) : 0;
}

class CRecordSet : public CLabelMember {
 public:
  using CLabelMember::CLabelMember;

  // Opens the connection module's session once; 1 with a session.
  virtual int Init(const char16_t* workFolder, const char16_t* moduleFolder) = 0;
  virtual int HasSession() const = 0;
  // Opens the connection by name; non-zero when open.
  virtual int OpenConnection(const char16_t* name) = 0;
  virtual void CloseConnection() = 0;
  virtual int Connected() const = 0;

  virtual int GetNoFields() const = 0;
  virtual int GetNoRecords() const = 0;
  virtual int GetCurRecord() const = 0;
  // The name at *index (then counted on); 0 past the end. `name` holds 200 characters.
  virtual int EnumDbFields(int* index, char16_t* name) = 0;
  virtual int CheckIfBinaryData(const char16_t* name) = 0;
  // The column that the "NoLabels" custom setting names; -1 when none.
  virtual int GetNoLabelColumn() = 0;
  virtual int FindField(const char16_t* name) const = 0;
  // `value` holds 16385 characters.
  virtual int GetTextData(const char16_t* column, char16_t* value) = 0;
  // Appends the current record's values (empty for binary columns); the number of columns.
  virtual int GetTextRecord(std::vector<std::u16string>& list) = 0;
  virtual std::u16string ColumnValue(int index) const = 0;

  virtual int ReadFirstRecord(int requery) = 0;
  virtual int ReadNextRecord() = 0;
  virtual int ReadPreviousRecord() = 0;
  virtual int ReadLastRecord() = 0;
  virtual int ReadGivenRecord(int index) = 0;
};

class CLabel;
struct tagLABEL_DATA;

// A host's maker of the record set of every new label; none: the connection module's.
using RecordSetMaker = std::unique_ptr<CRecordSet> (*)(CLabel* label, tagLABEL_DATA* data);
