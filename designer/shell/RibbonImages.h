// The ribbon's and the panes' pictures, drawn for this program and kept as resources: per
// image pair a strip of 16 x 16 pictures and one of 32 x 32 (the pair is named by its
// small strip's number), and one 16 x 16 picture per docked pane.
#pragma once
#include <QIcon>

#include <span>

#include "ui/ribbon/RibbonRow.h"

namespace designer {

// The strip of the panel icons and of the buttons beside the tabs; the application menu's
// bottom buttons take theirs from the main category's strip.
inline constexpr int kPanelImages = 443;
inline constexpr int kMainImages = 440;

// The picture at `index` of the pair, small and large; a null icon when the pair has no
// picture there.
QIcon RibbonImage(int pair, int index);
// The icon of a layout row (buttons by their pair, the tab row and the panels by the panel
// strip, the application menu's bottom buttons by the main strip); null when it has none.
QIcon RibbonRowImage(const ui::RibbonRow& row);
// The pane's picture (database 133, field list 134, field status 150); null for another.
QIcon PaneImage(int pane);

}  // namespace designer
