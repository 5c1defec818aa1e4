// Which fields a field takes its data from, and the updates that carry a changed field's
// content and format to the fields that depend on it. One per label; its nesting counts
// belong to the label, so labels on other threads never share them.
#pragma once
#include <vector>

#include "engine/label/model/LabelMembers.h"

class CField;

class CDepend : public CLabelMember {
 public:
  using CLabelMember::CLabelMember;
  static constexpr int kMaxNesting = 4;

  // Brings every dependent field up to date; mode is handed to the fields (1 while printing).
  void UpdateAllDependencies(int mode);
  // Pushes the source field's current content to the fields whose reference concerns it.
  void UpdateDependentFields(int mode, CField* source, const char16_t* sourceName);
  void UpdateDependentFieldsEx(int mode, CField* source, const char16_t* sourceName, const char16_t* content);
  // Pushes the counter fields' current counter texts to their dependents.
  void UpdateAllAutofieldDependencies();
  // Hands a source's format change to every other field.
  void UpdateFormatOfDependentFields(CField* source, const char16_t* sourceName, const char16_t* oldFormat,
                                     const char16_t* newFormat);

  // The list index of the first field in use that a part of the reference names; -1 when none.
  int SearchForOtherFieldName(const char16_t* reference) const;
  // The field itself; null when none.
  CField* FindOtherField(const char16_t* reference) const;
  // The field at a list index as SearchForOtherFieldName counts them; null past the end.
  CField* FieldAt(int index) const;
  // Whether one part of the reference (parts end at "+" or "*") is exactly the name.
  static int OtherFieldNameMatch(const char16_t* reference, const char16_t* name);

  int FullNesting() const { return fullNesting_; }
  int PassNesting() const { return passNesting_; }

 private:
  void LocUpdateAllDependencies(int mode);
  // The fields in use that name a source, in list order.
  std::vector<CField*> FieldsNamingOthers() const;
  void UpdateDependentFields(int mode, CField* source, const char16_t* sourceName,
                             const std::vector<CField*>& dependents);
  void UpdateDependentFieldsEx(int mode, CField* source, const char16_t* sourceName, const char16_t* content,
                               const std::vector<CField*>& dependents);
  void RefreshFieldsFromOtherFields(int mode);
  int Search(const char16_t* reference, CField** found) const;

  int fullNesting_ = 0;
  int passNesting_ = 0;
};
