#include "designer/shell/LabelRuler.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace designer {
namespace {

constexpr int kNumbersUpTo = 8191;  // beyond it the step grows and the numbers go
constexpr int kWideStep = 500;

// Tenths of a millimetre of a ruler position (hundredths of an inch in inch mode).
double Tenths(int position, bool metric) { return metric ? position : position * 254.0 / 100.0; }

}  // namespace

void LabelRuler::ResetMetrics(bool shown, const QFontMetrics& m) {
  shown_ = shown;
  left_ = top_ = 0;
  if (!shown) return;
  height_ = m.height();
  maxCharWidth_ = m.maxWidth();
  textTop_ = height_ / 4;
  left_ = 3 * maxCharWidth_ + height_ - kInset;
  top_ = 2 * height_ + height_ / 4;
}

int LabelRuler::MinorStep(bool metric, double pixelsPerTenth) {
  if (!metric) return 25;
  for (int step : {1, 5, 10, 20})
    if (step * pixelsPerTenth >= 5) return step;
  return 50;
}

void LabelRuler::Draw(QPainter& p, const Layout& l) {
  topNumbers_.clear();
  leftNumbers_.clear();
  if (!shown_ || l.pixelsPerTenth <= 0) return;
  p.save();
  p.setPen(Qt::black);
  const QRect topStrip(0, 0, l.client.width(), top_);
  p.fillRect(topStrip, l.background);
  const int visibleEnd = static_cast<int>((l.client.right() - l.labelOrigin.x()) / l.pixelsPerTenth);
  const int frontEnd = l.backStartX >= 0 ? l.labelEndX : visibleEnd;
  DrawTop(p, l, 0, frontEnd, l.labelOrigin.x());
  if (l.backStartX >= 0) {
    const int back = (l.backStartX + 19) / 20 * 20;
    const int backOrigin = l.labelOrigin.x() + static_cast<int>(std::lround(back * l.pixelsPerTenth));
    DrawTop(p, l, 0, static_cast<int>((l.client.right() - backOrigin) / l.pixelsPerTenth), backOrigin);
  }
  p.drawLine(left_, top_ - 1, l.client.right(), top_ - 1);
  p.fillRect(QRect(0, top_, left_, l.client.height() - top_), l.background);
  DrawLeft(p, l);
  p.drawLine(left_ - 1, top_, left_ - 1, l.client.bottom());
  p.restore();
}

void LabelRuler::DrawTop(QPainter& p, const Layout& l, int, int endTenths, int originX) {
  if (endTenths < -500) return;
  const bool metric = l.metric;
  int step = MinorStep(metric, l.pixelsPerTenth);
  const int end = metric ? endTenths : static_cast<int>(endTenths * 100 / 254);
  const bool numbers = end >= 0 && end <= kNumbersUpTo;
  if (!numbers) step = kWideStep;
  const QFontMetrics fm = p.fontMetrics();
  QRect previous;
  for (int pos = 0; pos <= std::min(end, 100000); pos += step) {
    const int x = originX + static_cast<int>(std::lround(Tenths(pos, metric) * l.pixelsPerTenth));
    if (x > l.client.right()) break;
    const bool major = pos % 100 == 0;
    const int reach = major ? textTop_ + height_ : textTop_ + height_ * 3 / 2;
    if (x >= left_) p.drawLine(x, top_ - 1, x, reach);
    if (!major || !numbers) continue;
    const QString text = QString::number(metric ? pos / 10 : pos / 100);
    // the number stands on its long tick, starting 6 pixels left of it
    const QRect box(x - 6, textTop_, fm.horizontalAdvance(text), fm.height());
    if (!previous.isNull() && box.translated(-4, 0).intersects(previous.adjusted(0, 0, fm.averageCharWidth(), 0)))
      continue;
    if (box.left() < left_) continue;
    p.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
    topNumbers_.push_back(metric ? pos / 10 : pos / 100);
    previous = box;
  }
}

void LabelRuler::DrawLeft(QPainter& p, const Layout& l) {
  const bool metric = l.metric;
  const int endTenths = static_cast<int>((l.client.bottom() - l.labelOrigin.y()) / l.pixelsPerTenth);
  if (endTenths < -500) return;
  int step = MinorStep(metric, l.pixelsPerTenth);
  const int end = metric ? endTenths : endTenths * 100 / 254;
  const bool numbers = end >= 0 && end <= kNumbersUpTo;
  if (!numbers) step = kWideStep;
  const QFontMetrics fm = p.fontMetrics();
  QRect previous;
  for (int pos = 0; pos <= std::min(end, 100000); pos += step) {
    const int y = l.labelOrigin.y() + static_cast<int>(std::lround(Tenths(pos, metric) * l.pixelsPerTenth));
    if (y > l.client.bottom()) break;
    const bool major = pos % 100 == 0;
    const int reach = major ? 3 * maxCharWidth_ - kInset : 3 * maxCharWidth_ + height_ / 2 - kInset;
    if (y >= top_) p.drawLine(left_ - 1, y, reach, y);
    if (!major || !numbers) continue;
    const QString text = QString::asprintf("%4d", metric ? pos / 10 : pos / 100);
    const QRect box(0, y - 6, fm.horizontalAdvance(text), fm.height());
    if (!previous.isNull() && box.translated(0, -4).intersects(previous.adjusted(0, 0, 0, fm.height())))
      continue;
    if (box.top() < top_) continue;
    p.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
    leftNumbers_.push_back(metric ? pos / 10 : pos / 100);
    previous = box;
  }
}

}  // namespace designer
