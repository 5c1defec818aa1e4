// Lengths between actual units (tenths of a millimetre) and the unit the user works in:
// millimetres with one decimal when the setting `Metric` is on, else inches with two
// decimals (values in hundredths of an inch). Texts in dialog items are written, read and
// stepped through the host's dialog controls.
#pragma once
#include <string>

#include "engine/core/labelif/PrinterSetting.h"

class ILabel;
class ISetupDialog;

class CUnits {
 public:
  explicit CUnits(ILabel* label = nullptr) : label_(label) {}
  virtual ~CUnits() = default;
  void Attach(ILabel* label) { label_ = label; }

  // The unit's name from the language texts (empty when none are loaded).
  std::u16string UnitString() const;
  int ActualToUnit(int actual) const;
  int SignedActualToUnit(int actual) const;
  int UnitToActual(int unit) const;
  // A negative value is written with its sign.
  std::u16string PutUnitString(int value, int signFlag) const;
  // 1 and the value in the user unit; 0 with the value 0 when the text is malformed.
  int DecodeUnitString(const std::u16string& text, int* value) const;

  void SetUnitString(ISetupDialog* dialog, int item, int value, int signFlag) const;
  int GetUnitString(ISetupDialog* dialog, int item, int* value) const;
  void SetActualUnitString(ISetupDialog* dialog, int item, int actual, int signFlag) const;
  int GetActualUnitString(ISetupDialog* dialog, int item, int* actual) const;

  void IncValue(ISetupDialog* dialog, int item, int maximum) const;
  void DecValue(ISetupDialog* dialog, int item, int minimum) const;
  void IncUnitValue(ISetupDialog* dialog, int item, int maximumActual) const;
  void DecUnitValue(ISetupDialog* dialog, int item, int minimumActual) const;
  void IncUnitDecimalValue(ISetupDialog* dialog, int item, int maximumActual) const;
  void DecUnitDecimalValue(ISetupDialog* dialog, int item, int minimumActual) const;
  void IncSpeedValue(ISetupDialog* dialog, int item, int maximum) const;
  void DecSpeedValue(ISetupDialog* dialog, int item, int minimum) const;
  void IncDarknessValue(ISetupDialog* dialog, int item, int maximum) const;
  void DecDarknessValue(ISetupDialog* dialog, int item, int minimum) const;

 private:
  bool IsMetric() const;
  int Decimals() const { return IsMetric() ? 1 : 2; }
  int ItemInt(ISetupDialog* dialog, int item) const;
  void StepLength(ISetupDialog* dialog, int item, int step, int limit, bool decimalStep) const;
  void StepPrinterValue(ISetupDialog* dialog, int item, PrinterSetting which, int step, int limit) const;

  ILabel* label_;
};
