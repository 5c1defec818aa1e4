// The barcode field (field type 2): a linear symbol whose data is fixed, prompted, taken
// from other fields, a database or a label variable; and the counter barcode (field type
// 6), whose data holds a counter that moves from label to label.
#pragma once
#include <string>

#include "engine/barcodefields/Fld1DBar.h"

class CFldBarcode : public CFld1DBar {
 public:
  explicit CFldBarcode(CLabel* label);

  int Draw(HDC dc, int pass) override;
  // box: the field box in printer dots.
  int Print(HDC dc, RECT* box, int mode) override;
  // Whether the printer can produce the field for all labels of a job by itself.
  int pCheckSerial(tagLABEL_NEW* record, int allowMultiUp) override;
  void UpdateStatusWindow() override;
  int RefreshField(HDC dc) override;
  int GetFieldListBitmapID() override { return 0; }
  int GetFieldTypeID() override { return rec_.fieldType; }
  int OkToResizeWithMouse() override;
  int CheckIfFieldDataChangesDuringPrint() override;
  int CanRequestKeyboardInputBeforePrinting() override { return 1; }
  int DataTypeCanBeFromVariablesAndConstants() override { return !IsAutonum(); }
  int DataCanBeTakenFromOtherFields() override { return 1; }
  int FieldCanTakeDataFromExternalProgOrDatabase() override { return 1; }
};

// Registers both linear barcode classes with the label's field types.
void RegisterLinearBarcodeFields();
