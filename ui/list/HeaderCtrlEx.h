// The grid list's header: optionally painted by itself in its own font and colours, with a
// sort mark on the selected column, push buttons at the right end of chosen columns that are
// reported to the owner on release, widths that can be locked, and a delayed tooltip over the
// buttons.
#pragma once
#include <QHeaderView>
#include <QPixmap>
#include <QTimer>
#include <functional>
#include <vector>

#include "ui/list/ToolTip2.h"

namespace ui {

class CHeaderCtrlEx : public QHeaderView {
 public:
  explicit CHeaderCtrlEx(QWidget* parent = nullptr);

  // The owner is told of a released button: its column and the column's header cell in the
  // list's coordinates, moved by (1, 1).
  std::function<void(int column, QRect cell)> onButton;

  void SetOwnerPaint(bool on);
  void SetLockWidths(bool on);
  bool WidthsLocked() const { return locked_; }
  void SetColumnButton(int column, bool has, int image = 0);
  void ShowButtons(bool on, int offset, int width, int height);
  void SetButtonImages(std::vector<QPixmap> images) { buttonImages_ = std::move(images); }
  void SetSortMarks(bool on, QPixmap ascending, QPixmap descending);
  void SetButtonTip(const QString& tip) { buttonTip_ = tip; }
  // The list's sort direction marker (1 ascending), read when the mark is drawn.
  void SetSortMarker(const int* marker) { sortMarker_ = marker; }

  QColor normalText, normalBack, selectedText, selectedBack;
  QString face = QStringLiteral("Tahoma");
  bool bold = false, italic = false, underline = false;

  int SelectedColumn() const { return selected_; }
  void SetSelectedColumn(int c) { selected_ = c; viewport()->update(); }
  // The button box of a column in header coordinates (empty without a button).
  QRect ButtonRect(int column) const;
  CToolTip2& Tip() { return tip_; }
  // The width the platform's header asks for a column's text.
  int ContentWidth(int column) const { return sectionSizeFromContents(column).width(); }

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;

 private:
  bool HasButton(int column) const;
  void UpdateTip(QPoint at);

  bool ownerPaint_ = false, locked_ = false;
  bool showButtons_ = false, showMarks_ = false;
  int buttonOffset_ = 0, buttonWidth_ = 0, buttonHeight_ = 0;
  std::vector<unsigned char> hasButton_, buttonImage_;
  std::vector<QPixmap> buttonImages_;
  QPixmap ascending_, descending_;
  const int* sortMarker_ = nullptr;
  int pressed_ = -1, selected_ = -1, pressedButton_ = -1;
  QRect pressedCell_;
  QString buttonTip_, lastTip_;
  QTimer timer_;
  QPoint timerPoint_;
  CToolTip2 tip_;
  mutable QFont font_;
  mutable bool fontMade_ = false;
};

// A column's header cell in the coordinates of the header's parent (the list), moved by
// (1, 1): what a released header button reports.
QRect HeaderCellInList(const QHeaderView* header, int column);

// The raised or sunken frame of a header cell or button, in the colours of the original.
void DrawHeaderFrame(QPainter* p, const QRect& r, bool sunken);

}  // namespace ui
