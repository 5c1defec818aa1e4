#include "PrinterDrivers/drvrs485/Rs485TabStopItems.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QTextOption>

Rs485TabStopItems::Rs485TabStopItems(QAbstractItemView* list, const QWidget* caption)
    : QStyledItemDelegate(list), caption_(caption) {}

void Rs485TabStopItems::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem item = option;
  initStyleOption(&item, index);
  const QString text = item.text;
  item.text.clear();
  const QWidget* view = item.widget;
  QStyle* style = view ? view->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &item, painter, view);
  item.text = text;
  const QRect box = style->subElementRect(QStyle::SE_ItemViewItemText, &item, view);
  // the caption's left edge in the painted widget's (the viewport's) coordinates
  const auto* viewport = static_cast<const QAbstractItemView*>(parent())->viewport();
  const int stop = caption_->mapTo(caption_->window(), QPoint(0, 0)).x() -
                   viewport->mapTo(viewport->window(), QPoint(0, 0)).x() - box.left();
  QTextOption layout(Qt::AlignLeft | Qt::AlignVCenter);
  layout.setWrapMode(QTextOption::NoWrap);
  if (stop > 0) layout.setTabs({QTextOption::Tab(stop, QTextOption::LeftTab)});
  painter->save();
  painter->setFont(item.font);
  const bool selected = item.state & QStyle::State_Selected;
  painter->setPen(item.palette.color(QPalette::Normal, selected ? QPalette::HighlightedText : QPalette::Text));
  painter->drawText(QRectF(box), text, layout);
  painter->restore();
}
