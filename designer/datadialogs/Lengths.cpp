#include "designer/datadialogs/Lengths.h"

#include <QLineEdit>

#include "engine/core/util/LengthUnits.h"
#include "platform/text/UnitText.h"
#include "ui/widgets/LengthStepper.h"

namespace designer {

int ToDisplayUnits(int mm10, bool metric) {
  if (metric) return mm10;
  return mm10 < 0 ? -ovn::MM10ToInch100(-mm10) : ovn::MM10ToInch100(mm10);
}

int FromDisplayUnits(int units, bool metric) { return metric ? units : ovn::HundredthsInchToTenthsMm(units); }

std::u16string LengthText(int mm10, bool metric) { return plat::FormatUnits(ToDisplayUnits(mm10, metric), metric ? 1 : 2); }

std::optional<int> ReadLength(std::u16string_view text, bool metric) {
  // a length typed with its unit is read in tenths of a millimetre: no detour through inches
  if (const std::optional<int> mm10 = plat::ParseWithUnit(text, 1)) return mm10;
  const std::optional<int> units = plat::ParseUnits(text, metric ? 1 : 2);
  if (!units) return std::nullopt;
  return FromDisplayUnits(*units, metric);
}

void SetStepperLength(ui::LengthStepper& stepper, int mm10, bool metric) {
  stepper.SetDecimals(metric ? 1 : 2);
  stepper.SetValue(ToDisplayUnits(mm10, metric));
}

std::optional<int> StepperLength(const ui::LengthStepper& stepper, bool metric) {
  if (const std::optional<int> mm10 = plat::ParseWithUnit(stepper.lineEdit()->text().toStdU16String(), 1)) return mm10;
  const std::optional<int> units = stepper.Value();
  if (!units) return std::nullopt;
  return FromDisplayUnits(*units, metric);
}

}  // namespace designer
