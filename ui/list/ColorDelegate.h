// Paints the colours a list chose for a cell; a selected row whose colours the owner's
// colour callback changed is painted as not selected, so that those colours show.
#pragma once
#include <QStyledItemDelegate>
#include <functional>

namespace ui {

struct CellColors {
  QColor text, background;  // invalid: the view's own
  bool showUnselected = false;
};

class ColorDelegate : public QStyledItemDelegate {
 public:
  using Resolver = std::function<CellColors(int row, int column, bool selected)>;
  ColorDelegate(QObject* parent, Resolver resolver) : QStyledItemDelegate(parent), resolver_(std::move(resolver)) {}

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

 private:
  Resolver resolver_;
};

QColor FromColorRef(unsigned c);
unsigned ToColorRef(const QColor& c);

}  // namespace ui
