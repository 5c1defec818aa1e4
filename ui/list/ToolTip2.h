// The small tooltip window of the list headers: a borderless pop-up with one line of text,
// shown at a point below the mouse without taking the focus.
#pragma once
#include <QWidget>

namespace ui {

class CToolTip2 : public QWidget {
 public:
  CToolTip2();
  void CreateTooltip(QWidget* owner);
  // A changed text hides the tip.
  void SetTipText(const QString& text);
  const QString& TipText() const { return text_; }
  // Shows the tip at a point of the owner (moved by 1, 11); false when the text is empty or
  // the tip is shown already.
  bool ShowTip(QPoint ownerPoint);
  void HideTip();
  bool Shown() const { return shown_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QWidget* owner_ = nullptr;
  QString text_;
  QPoint at_;
  bool shown_ = false;
};

}  // namespace ui
