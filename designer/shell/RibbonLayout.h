// The designer's ribbon as one static table: the application menu, the three categories
// with their panels, and the buttons of the tab row, ended by a row of kind End.
#pragma once
#include <span>

#include "ui/ribbon/RibbonRow.h"

namespace designer {

std::span<const ui::RibbonRow> RibbonLayout();  // the End row included

// The application button: its image and texts (label 540 and 541 on two lines, tooltip
// 543), and the main category's text.
inline constexpr int kAppButtonText = 540;
inline constexpr int kAppButtonText2 = 541;
inline constexpr int kAppButtonToolTip = 543;
inline constexpr int kQuickAccessCustomise = 502;

}  // namespace designer
