// The small pictures of the auto list: check marks, filter buttons and sort marks, drawn
// once in the style's colours instead of loaded from bitmap resources.
#pragma once
#include <QPixmap>

namespace ui {

QPixmap CheckMarkImage(bool checked);    // 15 x 15
QPixmap FilterButtonImage(bool active);  // 21 x 21
QPixmap SortMarkImage(bool ascending);   // 15 x 15

}  // namespace ui
