// Label lengths (tenths of a millimetre) as the user sees them: millimetres with one
// decimal, or hundredths of an inch with two, by the setting `[VIEW] Metric`. The one
// codec of the designer's dialogs; the arrows of a length box step one display unit.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace ui {
class LengthStepper;
}

namespace designer {

int ToDisplayUnits(int mm10, bool metric);  // a negative length keeps its sign
int FromDisplayUnits(int units, bool metric);
std::u16string LengthText(int mm10, bool metric);
// The length in tenths of a millimetre; nothing when the text is not a length.
std::optional<int> ReadLength(std::u16string_view text, bool metric);

void SetStepperLength(ui::LengthStepper& stepper, int mm10, bool metric);
std::optional<int> StepperLength(const ui::LengthStepper& stepper, bool metric);

}  // namespace designer
