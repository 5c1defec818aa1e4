// A label's database values from the database server conversations of an external-program
// interface: the host gives it to the labels it drives (CLabelDbValues::SetSource), and
// their fields read their columns through it.
#pragma once
#include <string>

#include "engine/label/LabelDbValues.h"

class CExternProg;

class CExternProgDbValues : public IDatabaseValues {
 public:
  // A value is at most this long, as a field's content.
  static constexpr int kValueChars = 300;

  explicit CExternProgDbValues(CExternProg& owner) : owner_(owner) {}

  // The value of the column in the current record of conversation `database` (0 counts as
  // 1): its length, or a negative code from -6 to -1 (no conversation open: -1).
  int RequestDataFromDBserver(CLabel& label, int database, const char16_t* column, std::u16string& value) override;
  // A negative code reported to the host with its language text; 0, positive codes and -4
  // report nothing.
  void DisplayDatabaseError(CLabel& label, void* window, int database, int code, const char16_t* column) override;

  // The language text of a code, 0 for a code that is not reported.
  static int ErrorText(int code);

 private:
  CExternProg& owner_;
};
