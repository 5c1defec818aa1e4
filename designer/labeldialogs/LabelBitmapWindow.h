// A window that shows a bitmap of a label and renders the label anew whenever it is
// resized, then snaps to the rendered bitmap's size. Closing asks the owner, which
// destroys the window.
#pragma once
#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

#include "platform/gdi/GdiTypes.h"

class CLabel;

namespace designer {

class CDlgViewLabelBitmap : public QWidget {
 public:
  // Takes the bitmap (it deletes it when it renders the next one).
  CDlgViewLabelBitmap(const QString& title, CLabel& label, HBITMAP bitmap, std::optional<QPoint> position = {},
                      QWidget* owner = nullptr);
  ~CDlgViewLabelBitmap() override;

  // The owner's answer to a close request (it destroys the window); without one the
  // window closes itself.
  std::function<void(CDlgViewLabelBitmap*)> onCloseRequested;
  QSize BitmapSize() const { return image_.size(); }
  int Renders() const { return renders_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Take(HBITMAP bitmap);
  CLabel& label_;
  HBITMAP bitmap_ = nullptr;
  QImage image_;
  bool initialised_ = false;
  int renders_ = 0;
};

}  // namespace designer
