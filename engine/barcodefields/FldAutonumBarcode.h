// The counter barcode field (field type 6): its data holds a counter found by the mask,
// moved by step and group from label to label, optionally kept on disk or shared between
// labels and processes as a global counter in the constants file.
#pragma once
#include <cstdint>
#include <string>

#include "engine/barcodefields/FldBarcode.h"

class CFldAutonumBarcode : public CFldBarcode {
 public:
  explicit CFldAutonumBarcode(CLabel* label);

  int Print(HDC dc, RECT* box, int mode) override;
  // Data from other fields: a counter named '&' and another field's name takes that
  // field's data into its mask; database data as a plain barcode field.
  int RefreshField(HDC dc) override;
  // Whether the printer can produce the field for all labels of a job by itself.
  int pCheckSerial(tagLABEL_NEW* record, int allowMultiUp) override;
  int IsCountField() override { return 1; }
  int CheckIfFieldDataChangesDuringPrint() override { return 1; }
  int OkToResizeWithMouse() override { return 1; }

  // The counter text for the current print index; 0 when the mask finds no counter or the
  // counter would run past its last value (then it does not wrap: the job stops).
  int GetCurrentAutoString(char16_t* text, int capacity) override;
  int CounterWrapped() const { return wrapped_; }
  using CField::GetCounterData;
  using CField::SetCounterData;
  void SetCounterData(int groupSize, int setCounting, int step);
  void GetCounterData(int* groupSize, int* setCounting, int* step) const;
  // The record keeps 16 bits of the index; the field counts with all of them, so that a
  // job of more than 65,536 labels does not repeat its first serials.
  void SetAutoIndex(std::int64_t index) override {
    printIndex_ = index;
    bar_.printIndex = std::uint16_t(index);
  }
  std::int64_t PrintIndex() const {
    // a record written directly (read from a file, pasted) holds the index itself
    return std::uint16_t(printIndex_) == bar_.printIndex ? printIndex_ : bar_.printIndex;
  }
  int ResetCounterData() override;
  void ResetCounterOnResetTime() override { ResetCounterData(); }
  int UpdateCounter(int increment, int keepIndex) override;
  // The global counter in the constants file: section named by the field (or "$$n").
  void SaveGlobalCounter(const char16_t* file, int fieldIndex) override;
  void GetGlobalFieldCounterFromIniFile(const char16_t* file, int fieldIndex) override;
  // Hands the counter's text for the label being printed (a global counter's the value
  // reserved for the label; kept on disk outside a job, the content) to a field taking its
  // data from this one, with the counter's mask.
  void CopyToOther(int mode, char16_t* text, int capacity, int* counterFlag, int* variableFlag) override;
  void SetTempUpdateToDiskCounterFlag() override;
  int RestoreUpdateToDiskCounterFlag() override;
  int CounterStart() const { return counterStart_; }
  int CounterLength() const { return counterLength_; }

 private:
  void TellWrapped();
  CounterSteps Steps() const;
  CounterFacts GetCounterFacts() override;
  // '&' and a field's name: that field's data merged into the counter's mask becomes the
  // content (the counter starts from it); 0 when the name names no other field.
  int TakeDataFromNamedField();
  // The label's dependencies brought up to date with this label's counter text.
  void UpdateDependentsWithText(const char16_t* text);

  std::int64_t printIndex_ = 0;
  GlobalCounterReservation reservation_;
  int counterStart_ = 0;
  int counterLength_ = 0;
  std::u16string savedContent_;
  int savedUpdateToDisk_ = 0;
  int wrapped_ = 0;
};
