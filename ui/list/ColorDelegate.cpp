#include "ui/list/ColorDelegate.h"

#include "platform/gdi/GdiTypes.h"

namespace ui {

QColor FromColorRef(unsigned c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
unsigned ToColorRef(const QColor& c) { return RGB(BYTE(c.red()), BYTE(c.green()), BYTE(c.blue())); }

void ColorDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  if (!resolver_) return;
  const bool selected = option->state & QStyle::State_Selected;
  const CellColors c = resolver_(index.row(), index.column(), selected);
  if (c.showUnselected) option->state &= ~QStyle::State_Selected;
  if (c.background.isValid()) option->backgroundBrush = c.background;
  if (c.text.isValid()) {
    option->palette.setColor(QPalette::Text, c.text);
    if (!(option->state & QStyle::State_Selected)) option->palette.setColor(QPalette::HighlightedText, c.text);
  }
}

}  // namespace ui
