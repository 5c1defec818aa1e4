// Items of a list drawn with their TAB at the left edge of a caption above the list, so a
// second column of words lines up under its heading however the dialog is sized.
#pragma once
#include <QStyledItemDelegate>

class QAbstractItemView;
class QWidget;

class Rs485TabStopItems : public QStyledItemDelegate {
 public:
  Rs485TabStopItems(QAbstractItemView* list, const QWidget* caption);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  const QWidget* caption_;
};
