#include "designer/labeldialogs/LabelBitmapWindow.h"

#include <QCloseEvent>
#include <QPainter>

#include "engine/label/model/Label.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/QtBridge.h"

namespace designer {

CDlgViewLabelBitmap::CDlgViewLabelBitmap(const QString& title, CLabel& label, HBITMAP bitmap,
                                         std::optional<QPoint> position, QWidget* owner)
    : QWidget(owner, Qt::Window), label_(label) {
  setWindowTitle(title);
  Take(bitmap);
  resize(image_.size());
  if (position) move(*position);
  initialised_ = true;
}

CDlgViewLabelBitmap::~CDlgViewLabelBitmap() {
  if (bitmap_) DeleteObject(bitmap_);
}

void CDlgViewLabelBitmap::Take(HBITMAP bitmap) {
  if (bitmap_) DeleteObject(bitmap_);
  bitmap_ = bitmap;
  image_ = plat::gdi::ImageFromBitmap(bitmap);
}

void CDlgViewLabelBitmap::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(rect(), image_);
}

void CDlgViewLabelBitmap::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // the snap below resizes again: a size the bitmap already has renders nothing new
  if (!initialised_ || size() == image_.size()) return;
  HBITMAP fresh = label_.MakeLabelBitmapOfGivenSize(width(), height(), 0);
  if (!fresh) return;
  ++renders_;
  Take(fresh);
  if (image_.size() != size()) resize(image_.size());
  update();
}

void CDlgViewLabelBitmap::closeEvent(QCloseEvent* event) {
  if (onCloseRequested) {
    event->ignore();
    onCloseRequested(this);
    return;
  }
  QWidget::closeEvent(event);
}

}  // namespace designer
