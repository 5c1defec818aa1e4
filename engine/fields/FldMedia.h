// What the magnetic-stripe and RFID fields share: they print nothing themselves but hand
// data to the printer's encoder, take the same four data types, and are copied keeping
// their own label and content.
#pragma once
#include "engine/label/model/Field.h"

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
  int Query(int subCode, std::intptr_t parameter = 0) const;
};
