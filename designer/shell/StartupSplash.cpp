#include "designer/shell/StartupSplash.h"

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/WinMath.h"

namespace designer {
namespace {

// The animation strip: blue blocks on white; the columns the sweep has passed turn black.
QImage AnimationStrip() {
  QImage strip(180, 14, QImage::Format_RGB32);
  strip.fill(Qt::white);
  QPainter p(&strip);
  for (int x = 2; x < strip.width(); x += 12) p.fillRect(x, 0, 8, strip.height(), QColor(60, 110, 200));
  return strip;
}

bool NearWhite(QRgb c) { return qRed(c) >= 240 && qGreen(c) >= 240 && qBlue(c) >= 240; }

}  // namespace

void SweepStep(int& position, int& step, int width) {
  position += step;
  if (position >= width) {
    position = width;
    step = -step;
  } else if (position <= 0) {
    position = 0;
    step = -step;
  }
}

std::optional<QPoint> SplashPosition(const std::optional<QRect>& storedWindow, QSize splash, const QRect& screens) {
  if (!storedWindow || storedWindow->isEmpty() || screens.intersected(*storedWindow) != *storedWindow) return std::nullopt;
  const QRect& r = *storedWindow;
  return QPoint(r.left() + (r.width() - splash.width()) / 2, r.top() + (r.height() - splash.height()) / 2);
}

StartupSplash::StartupSplash(const QString& title, const QString& loading, const std::optional<QRect>& storedWindow)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), bar_(AnimationStrip()) {
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, palette().color(QPalette::ToolTipBase));
  setPalette(p);
  auto* layout = new QVBoxLayout(this);
  auto* text = new QLabel(title + "\n\n" + loading, this);
  QFont font("Arial");
  font.setBold(true);
  font.setPixelSize(18);
  text->setFont(font);
  text->setAlignment(Qt::AlignCenter);
  layout->addWidget(text);
  layout->addSpacing(bar_.height() + 8);
  layout->setContentsMargins(24, 16, 24, 16);
  adjustSize();
  barRect_ = QRect((width() - bar_.width()) / 2, height() - 16 - bar_.height(), bar_.width(), bar_.height());
  shown_ = bar_;
  QRect screens;
  for (const QScreen* s : QGuiApplication::screens()) screens = screens.united(s->geometry());
  if (const auto at = SplashPosition(storedWindow, size(), screens)) move(*at);
  timer_ = new QTimer(this);
  timer_->setInterval(kTickMs);
  connect(timer_, &QTimer::timeout, this, [this] { Tick(); });
  timer_->start();
}

void StartupSplash::Tick() {
  shown_ = bar_;
  for (int x = 0; x < position_ && x < shown_.width(); ++x)
    if (!NearWhite(bar_.pixel(x, 0)))
      for (int y = 0; y < shown_.height() - 1; ++y) shown_.setPixel(x, y, qRgb(0, 0, 0));
  update(barRect_);
  SweepStep(position_, step_, bar_.width());
}

void StartupSplash::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(barRect_, shown_);
}

CStaticPercentBar::CStaticPercentBar(QWidget* parent) : QWidget(parent) {}

void CStaticPercentBar::SetPercent(int percent) {
  percent_ = std::clamp(percent, 0, 100);
  update();
}

void CStaticPercentBar::SetColors(QColor done, QColor rest) {
  done_ = done;
  rest_ = rest;
  update();
}

void CStaticPercentBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect r = rect();
  const int done = plat::MulDiv(r.width(), percent_, 100);
  p.fillRect(QRect(0, 0, done, r.height()), done_);
  p.fillRect(QRect(done, 0, r.width() - done, r.height()), rest_);
  p.setPen(Qt::black);
  p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, QString("%1%").arg(percent_));
  p.drawRect(r.adjusted(0, 0, -1, -1));
}

}  // namespace designer
