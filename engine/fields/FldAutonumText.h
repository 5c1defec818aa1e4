// The counter text field (field type 3): a single-line text whose counter part (the last
// run of "^" or "\" in its format) steps from label to label by step and group, kept in
// the label after printing (update to disk) or shared between labels in the counters file,
// and counted by the printer itself where it can.
#pragma once
#include <cstdint>
#include <string>

#include "engine/fields/FldSingleLineText.h"

class CFldAutonumText : public CFldSingleLineText {
 public:
  explicit CFldAutonumText(CLabel* label);

  int IsCounter() const override { return 1; }
  int Draw(HDC dc, int pass) override;
  int Print(HDC dc, RECT* printerRect, int mode) override;
  int RefreshField(HDC dc) override;
  void InitializeUFieldFromFileFormat(const tagFIELD_FILE* record, long longDataOffset, long longDataSize,
                                      int mode) override;
  void CopyUFieldIntoFileFormat(tagFIELD_FILE* record, void* typePart, int mode) override;
  int SaveInFile_LongData_DbName_OtherFieldNames(void* file, void* recordTable, int index, long* offset) override;
  plat::HGLOBAL GetFieldDescriptionToText(long* length) override { return TextFieldDescriptionToText(length, true); }
  int SetFieldDescriptionFromText(const char* text) override { return TextFieldDescriptionFromText(text, true); }
  int GetFieldListBitmapID() override { return 3; }
  int GetFieldListBitmapNoForDataType() override;
  int GetFieldTypeID() override { return kFieldAutonumText; }
  // A from-other counter names its source by its own name: "&" and the source's name.
  int GetFieldOtherFieldName(char16_t* text) override;
  void CopyToOther(int mode, char16_t* text, int capacity, int* counterFlag, int* variableFlag) override;
  int PokeFieldWithNewData(const char16_t* text) override { return PokeTextFieldWithNewData(text, 0); }
  int pCheckSerial(tagLABEL_NEW* record, int allowMultiUp) override;
  int OkToResizeWithMouse() override;
  int FieldSizeWithMouse_KeepMouseSize() override { return 0; }
  int FldDatabaseType() override { return text_.dataSource == kDataDatabase ? text_.databaseNumber : 0; }
  int CheckIfFieldDataChangesDuringPrint() override { return 1; }
  int IsCountField() override { return 1; }
  int CanRequestKeyboardInputBeforePrinting() override { return 1; }
  int DataCanBeTakenFromOtherFields() override { return 1; }
  int FieldCanTakeDataFromExternalProgOrDatabase() override { return 1; }

  // --- The counter ---
  using CField::GetCounterData;
  using CField::SetCounterData;
  // The step arrives as a 16-bit value and is sign-extended.
  void SetCounterData(int groupSize, int setCounting, int step);
  void GetCounterData(int* groupSize, int* setCounting, int* step) const;
  // The record keeps 16 bits of the index; the field counts with all of them, so that a
  // job of more than 65,536 labels does not start its values again.
  void SetAutoIndex(std::int64_t index) override {
    printIndex_ = index;
    text_.autoIndex = std::uint16_t(index);
  }
  std::int64_t PrintIndex() const {
    // a block written directly (read from a file, pasted) holds the index itself
    return std::uint16_t(printIndex_) == text_.autoIndex ? printIndex_ : text_.autoIndex;
  }
  // The counter text for the current index; 0, nothing written, when the format finds no
  // counter or the value would pass the counter's last one (CounterWrapped). Fills the label's printer counter record.
  int GetCurrentAutoString(char16_t* text, int capacity) override;
  int ResetCounterData() override;
  void ResetCounterOnResetTime() override { ResetCounterData(); }
  int UpdateCounter(int increment, int keepIndex) override;
  void SaveGlobalCounter(const char16_t* file, int fieldIndex) override;
  void GetGlobalFieldCounterFromIniFile(const char16_t* file, int fieldIndex) override;
  void SetTempUpdateToDiskCounterFlag() override;
  int RestoreUpdateToDiskCounterFlag() override;
  int CounterStart() const { return counterStart_; }
  // 1 when the last counter text asked for would have passed the counter's last value.
  int CounterWrapped() const { return wrapped_; }
  int CounterDigits() const { return counterDigits_; }

 private:
  // "&" and a field's name: that field's data merged into the counter's format becomes the
  // content; 0 when the name names no other field.
  int TakeDataFromNamedField();
  // Dependent fields see this label's value: for the update the field is a plain text
  // holding it.
  void UpdateDependentsWithText(const char16_t* text);
  RECT PrinterRectangle() const;
  CounterSteps Steps() const;
  CounterFacts GetCounterFacts() override;

  std::int64_t printIndex_ = 0;
  int counterStart_ = 0;
  int counterDigits_ = 0;
  std::u16string savedContent_;
  int updateToDiskWasSet_ = 0;
  int wrapped_ = 0;
  GlobalCounterReservation reservation_;
};

// Registers CFldAutonumText for field type 3 with the label's field registry.
void RegisterCounterTextFieldType();
