#include "ui/widgets/ButtonBitmap.h"

#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "platform/WinMath.h"

namespace ui {

CButtonBitmap::CButtonBitmap(QWidget* parent) : QPushButton(parent) { setAttribute(Qt::WA_Hover); }

bool CButtonBitmap::SetPngImage(const QString& resource, int offsetPercent, bool noFocusDots) {
  QFile f(resource);
  if (!f.open(QIODevice::ReadOnly)) {
    png_ = QImage();
    grey_ = QImage();
    return false;
  }
  return SetPngImageData(f.readAll(), offsetPercent, noFocusDots);
}

bool CButtonBitmap::SetPngImageData(const QByteArray& png, int offsetPercent, bool noFocusDots) {
  return SetPngPicture(QImage::fromData(png, "PNG"), offsetPercent, noFocusDots);
}

bool CButtonBitmap::SetPngPicture(const QImage& picture, int offsetPercent, bool noFocusDots) {
  offsetPercent_ = offsetPercent;
  offsetY_ = 0;
  centre_ = true;
  designScale_ = 150;
  noFocusDots_ = noFocusDots;
  png_ = picture;
  grey_ = QImage();  // the greyed copy was of the old picture
  update();
  return !png_.isNull();
}

void CButtonBitmap::SetBitmap(const QImage& bitmap, int offsetX, int offsetY) {
  bitmap_ = bitmap;
  offsetX_ = offsetX;
  offsetY_ = offsetY;
  update();
}

QImage CButtonBitmap::Greyed(const QImage& image) {
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const int r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
      int v;
      if (r == g && g == b) {
        v = r < 40 ? 0x80 : r;
      } else {
        v = (299 * r + 587 * g + 114 * b) / 1000;
      }
      line[x] = qRgba(v, v, v, qAlpha(line[x]));
    }
  }
  return out;
}

void CButtonBitmap::enterEvent(QEnterEvent* e) {
  hover_ = true;
  update();
  QPushButton::enterEvent(e);
}

void CButtonBitmap::leaveEvent(QEvent* e) {
  hover_ = false;
  update();
  QPushButton::leaveEvent(e);
}

namespace {
// Every second pixel of a rectangle's outline, from the top-left corner clockwise.
void DottedRect(QPainter& p, const QRect& r) {
  std::vector<QPoint> ring;
  for (int x = r.left(); x <= r.right(); ++x) ring.emplace_back(x, r.top());
  for (int y = r.top() + 1; y <= r.bottom(); ++y) ring.emplace_back(r.right(), y);
  for (int x = r.right() - 1; x >= r.left(); --x) ring.emplace_back(x, r.bottom());
  for (int y = r.bottom() - 1; y > r.top(); --y) ring.emplace_back(r.left(), y);
  for (std::size_t i = 0; i < ring.size(); i += 2) p.drawPoint(ring[i]);
}
}  // namespace

void CButtonBitmap::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionButton o;
  initStyleOption(&o);
  o.state &= ~QStyle::State_HasFocus;
  if (hover_) o.state |= QStyle::State_MouseOver;
  p.drawControl(QStyle::CE_PushButtonBevel, o);
  p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text().left(255));
  if (hasFocus() && !noFocusDots_) {
    p.setPen(Qt::black);
    const QRect item = rect();
    const QRect outer(item.left() + 2, item.top() + 3, item.width() - 5, item.height() - 6);
    DottedRect(p, outer);
    DottedRect(p, outer.adjusted(1, 1, -1, -1));
  }
  const int offsetX = offsetPercent_ >= 0 ? plat::MulDiv(width(), offsetPercent_, 100) : offsetX_;
  if (!png_.isNull()) {
    // sizes in logical pixels: Qt maps them to the screen, so no DPI factor of our own
    const QSize size(plat::MulDiv(png_.width(), 100, designScale_), plat::MulDiv(png_.height(), 100, designScale_));
    const int top = centre_ ? (height() - size.height()) / 2 : offsetY_;
    const QRect target(QPoint(offsetX, top), size);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (isEnabled()) {
      p.drawImage(target, png_);
    } else {
      if (grey_.isNull()) {
        // made once: the picture on the colour of its top-left pixel, greyed
        QImage flat(png_.size(), QImage::Format_ARGB32);
        QColor bg = png_.pixelColor(0, 0);
        bg.setAlpha(255);
        flat.fill(bg);
        QPainter fp(&flat);
        fp.drawImage(0, 0, png_);
        fp.end();
        grey_ = Greyed(flat);
      }
      p.drawImage(target, grey_);
    }
  } else if (!bitmap_.isNull()) {
    const int top = centre_ ? (height() - bitmap_.height()) / 2 : offsetY_;
    if (isEnabled()) {
      p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
      p.drawImage(offsetX, top, bitmap_);
      p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    } else {
      p.drawImage(offsetX, top, Greyed(bitmap_));
    }
  }
}

CButtonBCheck::CButtonBCheck(QWidget* parent) : QPushButton(parent) { setCheckable(true); }

bool CButtonBCheck::SetButtonIcon(const QIcon& icon) {
  const int side = std::min(width(), height()) - 4;
  if (side < 5) {
    setIcon(QIcon());
    return false;
  }
  setIconSize(QSize(side, side));
  setIcon(icon);
  return true;
}

void CButtonBCheck::paintEvent(QPaintEvent* e) {
  if (!isChecked() || !isEnabled()) {
    QPushButton::paintEvent(e);
    return;
  }
  QStylePainter p(this);
  const int h = height(), split = (h / 3) * 2;
  QLinearGradient upper(0, 0, 0, split), lower(0, split, 0, h);
  upper.setColorAt(0, QColor(255, 254, 227));
  upper.setColorAt(1, QColor(255, 231, 160));
  lower.setColorAt(0, QColor(255, 215, 93));
  lower.setColorAt(1, QColor(255, 234, 167));
  p.fillRect(QRect(0, 0, width(), split), upper);
  p.fillRect(QRect(0, split, width(), h - split), lower);
  QStyleOptionButton o;
  initStyleOption(&o);
  p.drawControl(QStyle::CE_PushButtonLabel, o);
}

}  // namespace ui
