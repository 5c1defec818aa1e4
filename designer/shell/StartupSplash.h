// The start-up splash (the program title, the loading text and a bar that sweeps forth and
// back while the start-up runs) and the percentage bar of the label view.
#pragma once
#include <QColor>
#include <QImage>
#include <QWidget>

#include <optional>

class QLabel;
class QTimer;

namespace designer {

// One step of the sweep: the position moves by the step; reaching the width or 0 it stops
// there and the step turns.
void SweepStep(int& position, int& step, int width);

// Where the splash goes: centred on the stored main window rectangle when that lies wholly
// on the screens; none (where it would stand anyway) otherwise.
std::optional<QPoint> SplashPosition(const std::optional<QRect>& storedWindow, QSize splash, const QRect& screens);

class StartupSplash : public QWidget {
 public:
  static constexpr int kStep = 9;         // pixels each tick
  static constexpr int kTickMs = 10;
  StartupSplash(const QString& title, const QString& loading, const std::optional<QRect>& storedWindow);

  int Position() const { return position_; }
  int Step() const { return step_; }
  int BarWidth() const { return bar_.width(); }
  // The bar as shown now: the columns up to the position that are not near white drawn black.
  const QImage& Shown() const { return shown_; }
  void Tick();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage bar_;
  QImage shown_;
  QRect barRect_;
  int position_ = 0;
  int step_ = kStep;
  QTimer* timer_;
};

// A percentage bar: the done part, the rest, the centred "n%", framed in black.
class CStaticPercentBar : public QWidget {
 public:
  explicit CStaticPercentBar(QWidget* parent = nullptr);
  void SetPercent(int percent);
  void SetColors(QColor done, QColor rest);
  int Percent() const { return percent_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int percent_ = 0;
  QColor done_ = QColor(0, 0, 255);
  QColor rest_ = QColor(255, 255, 255);
};

}  // namespace designer
