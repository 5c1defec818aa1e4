// The designer's ribbon as one static table: the application menu, the three categories
// with their panels, and the buttons of the tab row, ended by a row of kind End.
#pragma once
#include <span>

#include "ui/ribbon/RibbonRow.h"

namespace designer {

std::span<const ui::RibbonRow> RibbonLayout();  // the End row included

}  // namespace designer
