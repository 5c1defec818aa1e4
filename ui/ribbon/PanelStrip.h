// A ribbon tab's panels side by side at their natural widths. A window narrower than the
// panels scrolls them sideways instead of squeezing their captions, and the strip is made
// taller by the scroll bar only while the bar is shown.
#pragma once
#include <QScrollArea>

namespace ui {

class PanelStrip : public QScrollArea {
 public:
  // Takes `panels` as its content.
  PanelStrip(QWidget* panels, QWidget* parent);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // the panels' own changes too: new captions can make them wider than the strip
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool Scrolls() const;
  void Recheck();
  bool scrolls_ = false;
};

}  // namespace ui
