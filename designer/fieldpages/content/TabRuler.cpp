#include "designer/fieldpages/content/TabRuler.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/WinMath.h"

namespace designer {

TabRuler::TabRuler(QWidget* parent) : QWidget(parent) { setMinimumWidth(kMarks * kMarkPixels); }

void TabRuler::SetMask(std::uint32_t mask) {
  Clear();
  for (int bit = 0; bit < 32; ++bit)
    if (mask & (1u << bit)) {
      const int mark = plat::MulDiv(bit, kMarks, 32);
      if (mark >= 0 && mark < kMarks) marks_[std::size_t(mark)] = true;
    }
  update();
}

std::uint32_t TabRuler::Mask() const {
  std::uint32_t mask = 0;
  for (int mark = 0; mark < kMarks; ++mark)
    if (marks_[std::size_t(mark)]) {
      const int bit = plat::MulDiv(mark, 32, kMarks);
      if (bit >= 0 && bit < 32) mask |= 1u << bit;
    }
  return mask;
}

void TabRuler::Clear() {
  marks_.fill(false);
  update();
}

int TabRuler::Stops() const {
  int n = 0;
  for (bool m : marks_) n += m;
  return n;
}

QString TabRuler::Text() const {
  QString text;
  for (int mark = 0; mark < kMarks; ++mark) text += marks_[std::size_t(mark)] ? QChar(u't') : QChar(PlainMark(mark));
  return text;
}

void TabRuler::Toggle(int mark) {
  if (mark < 0 || mark >= kMarks) return;
  marks_[std::size_t(mark)] = !marks_[std::size_t(mark)];
  update();
  if (onToggled) onToggled(mark);
}

void TabRuler::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  const int x = int(event->position().x());
  if (x >= 0 && x < kMarks * kMarkPixels) Toggle(x / kMarkPixels);
}

QSize TabRuler::sizeHint() const { return QSize(kMarks * kMarkPixels, fontMetrics().height() + 4); }

void TabRuler::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().base());
  p.setPen(palette().text().color());
  const int baseline = height() - 3;
  for (int mark = 0; mark < kMarks; ++mark) {
    const int x = mark * kMarkPixels;
    if (marks_[std::size_t(mark)]) {
      p.drawText(QRect(x - 2, 0, kMarkPixels + 4, height()), Qt::AlignCenter, QStringLiteral("t"));
    } else {
      const int tick = PlainMark(mark) == u',' ? 5 : 2;
      p.drawLine(x + 1, baseline, x + 1, baseline - tick);
    }
  }
}

}  // namespace designer
