// The auto list's self-painted header: per-column filter or owner buttons, sort marks and,
// when several columns are ranked, their rank numbers.
#pragma once
#include <QHeaderView>

#include "ui/list/ToolTip2.h"

namespace ui {

class CListCtrlAuto;

class CHeaderCtrlAuto : public QHeaderView {
 public:
  explicit CHeaderCtrlAuto(CListCtrlAuto* list);

  QColor normalText, normalBack, selectedText, selectedBack;
  int SelectedColumn() const { return selected_; }
  void ClearMarks();
  // The button box of a column in header coordinates (empty without a button).
  QRect ButtonRect(int column) const;
  void SetLockWidths(bool locked);
  // The font the header texts are drawn in.
  QFont HeaderFont() const;

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  CListCtrlAuto* list_;
  int pressed_ = -1, selected_ = -1, pressedButton_ = -1;
  QRect pressedCell_;
  CToolTip2 tip_;
};

}  // namespace ui
