#include "engine/core/view/Units.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "engine/core/labelif/ILabel.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/core/setup/SetupData.h"
#include "engine/core/setup/SetupDialog.h"
#include "engine/core/util/OvnUtil.h"
#include "engine/core/workspace/Workspace.h"
#include "platform/text/UnitText.h"

namespace {

constexpr int kItemChars = 20;

std::u16string Ascii(const std::string& s) { return std::u16string(s.begin(), s.end()); }


}  // namespace

bool CUnits::IsMetric() const {
  CSetupData* setup = label_ ? label_->GetSetupData() : nullptr;
  return !setup || setup->Data().Metric != 0;
}

std::u16string CUnits::UnitString() const {
  CWorkspace* ws = label_ ? label_->GetWorkspace() : nullptr;
  if (!ws || !ws->Language().HasSource()) return {};
  char16_t buffer[10] = {};
  ws->Language().LoadTextString(IsMetric() ? engtext::IDS_MM : engtext::IDS_INCH, buffer, 9);
  return buffer;
}

int CUnits::ActualToUnit(int actual) const { return IsMetric() ? actual : ovn::MM10ToInch100(actual); }

int CUnits::SignedActualToUnit(int actual) const { return actual < 0 ? -ActualToUnit(-actual) : ActualToUnit(actual); }

int CUnits::UnitToActual(int unit) const { return IsMetric() ? unit : ovn::HundredthsInchToTenthsMm(unit); }

std::u16string CUnits::PutUnitString(int value, int) const { return plat::FormatUnits(value, Decimals()); }

int CUnits::DecodeUnitString(const std::u16string& text, int* value) const {
  const std::optional<int> v = plat::ParseUnits(text, Decimals());
  if (value) *value = v.value_or(0);
  return v ? 1 : 0;
}

void CUnits::SetUnitString(ISetupDialog* dialog, int item, int value, int signFlag) const {
  if (dialog) dialog->SetItemText(item, PutUnitString(value, signFlag));
}

int CUnits::GetUnitString(ISetupDialog* dialog, int item, int* value) const {
  if (value) *value = 0;
  if (!dialog) return 0;
  return DecodeUnitString(dialog->GetItemText(item).substr(0, kItemChars), value);
}

void CUnits::SetActualUnitString(ISetupDialog* dialog, int item, int actual, int signFlag) const {
  SetUnitString(dialog, item, ActualToUnit(actual), signFlag);
}

int CUnits::GetActualUnitString(ISetupDialog* dialog, int item, int* actual) const {
  int value = 0;
  int ok = GetUnitString(dialog, item, &value);
  if (actual) *actual = ok ? UnitToActual(value) : 0;
  return ok;
}

int CUnits::ItemInt(ISetupDialog* dialog, int item) const {
  int digits = 0;
  return ovn::ParseIntW(dialog->GetItemText(item).substr(0, kItemChars).c_str(), &digits);
}

void CUnits::IncValue(ISetupDialog* dialog, int item, int maximum) const {
  if (!dialog) return;
  int v = ItemInt(dialog, item);
  if (v < maximum || maximum == 0) dialog->SetItemText(item, Ascii(std::to_string(v + 1)));
}

void CUnits::DecValue(ISetupDialog* dialog, int item, int minimum) const {
  if (!dialog) return;
  int v = ItemInt(dialog, item);
  if (v > minimum) dialog->SetItemText(item, Ascii(std::to_string(v - 1)));
}

void CUnits::StepLength(ISetupDialog* dialog, int item, int step, int limit, bool decimalStep) const {
  if (!dialog) return;
  int value = 0;
  GetUnitString(dialog, item, &value);  // a text that does not decode steps from 0
  int next = value + step;
  int actual = UnitToActual(next);
  bool apply;
  if (step > 0) {
    apply = limit == 0 || actual <= limit;
  } else if (decimalStep) {
    apply = actual >= limit;  // also with a limit of 0: never below zero
  } else {
    apply = limit == 0 || actual >= limit;
  }
  if (apply) SetUnitString(dialog, item, next, 1);
}

void CUnits::IncUnitValue(ISetupDialog* d, int item, int max) const { StepLength(d, item, 10, max, false); }
void CUnits::DecUnitValue(ISetupDialog* d, int item, int min) const { StepLength(d, item, -10, min, false); }
void CUnits::IncUnitDecimalValue(ISetupDialog* d, int item, int max) const { StepLength(d, item, 1, max, true); }
void CUnits::DecUnitDecimalValue(ISetupDialog* d, int item, int min) const { StepLength(d, item, -1, min, true); }

void CUnits::StepPrinterValue(ISetupDialog* dialog, int item, PrinterSetting which, int step,
                              int limit) const {
  if (!dialog || !label_) return;
  int v = ItemInt(dialog, item);
  // The driver replaces the value in place with its own step value.
  label_->ReadPrinterSetting(which, &v);
  if (step > 0 ? (v < limit || limit == 0) : v > limit) v += step;
  label_->SetPrinterSetting(which, &v);
  dialog->SetItemText(item, Ascii(std::to_string(v)));
}

void CUnits::IncSpeedValue(ISetupDialog* d, int item, int max) const {
  StepPrinterValue(d, item, PrinterSetting::Speed, 1, max);
}
void CUnits::DecSpeedValue(ISetupDialog* d, int item, int min) const {
  StepPrinterValue(d, item, PrinterSetting::Speed, -1, min);
}
void CUnits::IncDarknessValue(ISetupDialog* d, int item, int max) const {
  StepPrinterValue(d, item, PrinterSetting::Darkness, 1, max);
}
void CUnits::DecDarknessValue(ISetupDialog* d, int item, int min) const {
  StepPrinterValue(d, item, PrinterSetting::Darkness, -1, min);
}
