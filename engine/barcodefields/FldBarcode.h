// The barcode field (field type 2): a linear symbol whose data is fixed, prompted, taken
// from other fields, a database or a label variable; and the counter barcode (field type
// 6), whose data holds a counter that moves from label to label.
#pragma once
#include <string>
#include <vector>

#include "platform/gdi/GdiTypes.h"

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
  // A left-aligned database field's box follows the symbol of the record it printed.
  int UpdateDatabaseFieldAfterPrint() override;
  // A source's mask changed: the mask of a field that takes its data from it follows.
  void UpdateFieldFormatFromOther(const char16_t* name, const char16_t* oldFormat, const char16_t* newFormat) override;
  // The driver's answer to sub-code 91 with both bits 0x400 and 0x800: the printer cannot
  // print the field.
  int ImpossibleToPrintField() override;
  int ImpossibleToPrintField(unsigned answer) override;
  int CanRequestKeyboardInputBeforePrinting() override { return 1; }
  int DataTypeCanBeFromVariablesAndConstants() override { return !IsAutonum(); }
  int DataCanBeTakenFromOtherFields() override { return 1; }
  int FieldCanTakeDataFromExternalProgOrDatabase() override { return 1; }

 protected:
  // The field box in printer dots at the position of the label being printed.
  RECT PrintBox() const;
  // A left-aligned field's box follows its symbol's width; true when the box changed.
  bool FitBoxToContent();

 private:
  // The printing steps of the two changing sources; box follows a box that grew.
  struct OtherSources {
    int index = -1, automatic = 0, concatenated = 0;  // automatic: the sources are counters
    bool gotData = false;
    std::vector<char16_t> found;
  };
  OtherSources FindOtherSources();
  int PrintFromOtherFields(RECT* box, bool enabled, const OtherSources& sources);
  // The value fetched before the driver hears of the field; 0 when the database could not
  // give it. Then, once the value is known good, the driver's marks.
  int FetchFromDatabase(RECT* box, bool enabled);
  void SendDatabaseMarks(bool enabled);

  std::u16string pendingMask_;  // the sources' masks for the driver
};

// Registers both linear barcode classes with the label's field types.
void RegisterLinearBarcodeFields();
