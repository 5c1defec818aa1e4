// The copy trio (CopyFieldWithoutObjects, CloneField, CopyContentAndDataObjects) and
// CopyModifiedField of a field kind, written once. A kind derives from
// CFieldCopies<Kind, Base> (Base: CField, or the kind it extends), befriends it, and gives
// the steps that are its own:
//   void CopyKindMembers(const Kind& other)  its members beside the common ones (no handles);
//   void ModifyFrom(Kind& other)             the edited copy taken back (the property sheet's OK);
//   int CopyContentFrom(Kind& other)         other's members and a copy of its content; 0: refused;
//   int CloneContentFrom(Kind& original)     a clone's content; 0 drops the clone.
// A kind that makes its own copies where the label's registry makes none of its type also
// gives Kind* NewCopy(CLabel* label), hiding the one here.
// A kind that extends another overrides only what it adds; the steps it does not give are
// its base kind's, so CopyKindMembers of such a chain is virtual.
#pragma once
#include "engine/label/model/Field.h"

template <class Kind, class Base = CField>
class CFieldCopies : public Base {
 public:
  using Base::Base;

  CField* CopyFieldWithoutObjects(CLabel* label) override {
    Kind* copy = Self().NewCopy(label);
    if (copy) copy->CopyKindMembers(Self());
    return copy;
  }
  CField* CloneField(CLabel* label) override {
    Kind* copy = static_cast<Kind*>(CopyFieldWithoutObjects(label));
    if (copy && !copy->CloneContentFrom(Self())) {
      delete copy;
      return nullptr;
    }
    return copy;
  }
  void CopyModifiedField(CField* field) override {
    if (Kind* other = this->template OtherOfKind<Kind>(field)) Self().ModifyFrom(*other);
  }
  int CopyContentAndDataObjects(CField* field) override {
    Kind* other = this->template OtherOfKind<Kind>(field);
    return other ? Self().CopyContentFrom(*other) : 0;
  }

 protected:
  // A new field of this one's type for label, holding its common members.
  Kind* NewCopy(CLabel* label) const { return this->template NewCopyOfType<Kind>(label); }
  // The step of kinds whose content is all in their members: other's common members (this
  // field keeping its label) and own members.
  void TakeMembersKeepingLabel(const Kind& other) {
    this->TakeBaseKeepingLabel(other);
    Self().CopyKindMembers(other);
  }
  // The content copy of kinds whose content is their data block: as TakeMembersKeepingLabel,
  // and a copy of other's block in place of this field's own, which is freed (a multi-up
  // cell is filled again for every label).
  void TakeMembersAndDataBlockCopy(const Kind& other) {
    const plat::HGLOBAL copied = this->CopyOfBlock(other.Record().dataObject);
    this->MultiLineDeleteObject();
    TakeMembersKeepingLabel(other);
    this->rec_.dataObject = copied;
  }
  // The step of kinds whose content is their data block: other's common members (its label
  // too) and own members, and a copy of its data block in place of this field's.
  void ModifyWithDataBlockCopy(Kind& other) {
    this->CopyBaseKeepingObjects(other);
    Self().CopyKindMembers(other);
    this->TakeDataBlockCopy(other);
  }

 private:
  Kind& Self() { return static_cast<Kind&>(*this); }
};
