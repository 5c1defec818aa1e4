// The plain single-line text field (field type 1): fixed text, text typed at print time,
// text built from other fields, a database column or a label variable, printed as printer
// text or as a bitmap.
#pragma once
#include "engine/fields/FldSingleLineText.h"

class CFldText : public CFldSingleLineText {
 public:
  explicit CFldText(CLabel* label);

  int Print(HDC dc, RECT* printerRect, int mode) override;
  int RefreshField(HDC dc) override;
  void InitializeUFieldFromFileFormat(const tagFIELD_FILE* record, long longDataOffset, long longDataSize,
                                      int mode) override;
  void CopyUFieldIntoFileFormat(tagFIELD_FILE* record, void* typePart, int mode) override;
  int SaveInFile_LongData_DbName_OtherFieldNames(void* file, void* recordTable, int index, long* offset) override;
  plat::HGLOBAL GetFieldDescriptionToText(long* length) override { return TextFieldDescriptionToText(length, false); }
  int SetFieldDescriptionFromText(const char* text) override { return TextFieldDescriptionFromText(text, false); }
  int GetFieldListBitmapID() override { return 1; }
  int GetFieldListBitmapNoForDataType() override;
  int GetFieldTypeID() override { return kFieldText; }
  int PokeFieldWithNewData(const char16_t* text) override { return PokeTextFieldWithNewData(text, 1); }
  int CalcFieldDimension(const char16_t* text, SIZE* size) override;
  int OkToResizeWithMouse() override;
  // Which directions the mouse may size: the depth stays where the font decides it.
  int FieldSizeWithMouse_GetFixedRatioAndSizeDirection(int* horizontal, int* vertical) override;
  // An aligned or not automatically sized field widens its box to a longer text (centred:
  // both ways; right-aligned: its leading edge). 1 when the box changed.
  int AdjustFieldRectangeToIncludeText(HDC dc);
  int CopyTTfontNameFromField(char16_t* name) { return CopyTrueTypeNameFromFieldRec(name); }
  int FieldSizeWithMouse_KeepMouseSize() override { return IsAligned() ? 1 : (text_.layoutFlags & kLayNoAutoSize); }
  int FldDatabaseType() override { return text_.dataSource == kDataDatabase ? text_.databaseNumber : 0; }
  int CheckIfFieldDataChangesDuringPrint() override;
  // Whether the printer can produce the field for all labels of a job by itself.
  int pCheckSerial(tagLABEL_NEW* record, int allowMultiUp) override;
  int UpdateDatabaseFieldAfterPrint() override;
  void UpdateFieldFormatFromOther(const char16_t* name, const char16_t* oldFormat, const char16_t* newFormat) override;
  int CanRequestKeyboardInputBeforePrinting() override { return 1; }
  int DataTypeCanBeFromVariablesAndConstants() override { return 1; }
  int DataCanBeTakenFromOtherFields() override { return 1; }
  int FieldCanTakeDataFromExternalProgOrDatabase() override { return 1; }
  // The printer rectangle of the field's box (dots).
  RECT PrinterRectangle() const;
};

// Registers the single-line text fields with the label's field registry: CFldText for
// field type 1, CFldAutonumText for field type 3.
void RegisterTextFieldTypes();
