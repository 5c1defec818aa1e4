// Which fields a field takes its data from: lookups of the names in a source reference.
#pragma once
#include "engine/label/LabelMembers.h"

class CField;

class CDepend : public CLabelMember {
 public:
  using CLabelMember::CLabelMember;
  // The list index of the first field in use that a part of the reference names; -1 when none.
  int SearchForOtherFieldName(const char16_t* reference) const;
  // The field itself; null when none.
  CField* FindOtherField(const char16_t* reference) const;
  // The field at a list index as SearchForOtherFieldName counts them; null past the end.
  CField* FieldAt(int index) const;
  // Whether one part of the reference (parts end at "+" or "*") is exactly the name.
  static int OtherFieldNameMatch(const char16_t* reference, const char16_t* name);

 private:
  int Search(const char16_t* reference, CField** found) const;
};
