// What the magnetic-stripe and RFID fields share: they print nothing themselves but hand
// data to the printer's encoder, take the same four data types, and are copied keeping
// their own label and content.
#pragma once
#include "engine/label/model/FieldCopies.h"

class CFldMedia : public CField {
 public:
  void UpdateStatusWindow() override;
  int FieldHasVariableFilePart() override { return 1; }
  int OkToResizeWithMouse() override { return 1; }
  int CalcNewOrientRotate() override { return rec_.rotation; }
  int IsFieldPrintable() override { return 0; }
  int DataCanBeTakenFromOtherFields() override { return 1; }
  int FieldCanTakeDataFromExternalProgOrDatabase() override { return 1; }
  int GetFieldVariableNameAndType(char16_t*, int, int*) override { return 0; }

 protected:
  CFldMedia(CLabel* label, std::uint16_t type);
  // The common members of other; this field keeps its label and its content.
  void CopyBaseKeepingOwn(const CFldMedia& other);
  // Takes other's content over (other's handle is cleared).
  void TakeContent(CFldMedia& other);
};

// The copy steps of a media kind: a copy keeps its own label, and the edited copy hands
// its content over. Kind gives CopyKindMembers and CopyContentFrom (see FieldCopies.h) and
// befriends this class too.
template <class Kind>
class CFldMediaCopies : public CFieldCopies<Kind, CFldMedia> {
 protected:
  using CFieldCopies<Kind, CFldMedia>::CFieldCopies;

  // other's common and own members; this field keeps its label and its content.
  void CopyMembersFrom(const Kind& other) {
    this->CopyBaseKeepingOwn(other);
    Self().CopyKindMembers(other);
  }
  void ModifyFrom(Kind& other) {
    CopyMembersFrom(other);
    this->TakeContent(other);
  }
  int CloneContentFrom(Kind& original) { return Self().CopyContentFrom(original); }

 private:
  Kind& Self() { return static_cast<Kind&>(*this); }
};
