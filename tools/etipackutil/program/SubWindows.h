// The panel's modal sub-windows: the alarm enables, the signal sense of the inputs, the
// timers and clock, the maintenance commands (all of them, or only the two calibration
// ones), the serial line shown, and the About box.
#pragma once
#include <QDialog>
#include <QTimer>
#include <array>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;

namespace etipack {

class Panel;
class SpinField;

// "Ok" stores the sixteen enables and, when any changed, sends them with the counts.
class AlarmsDialog : public QDialog {
 public:
  AlarmsDialog(QWidget* owner, Panel& panel);
  QCheckBox* Box(int alarm) const { return boxes_[std::size_t(alarm)]; }
  void Ok();

 private:
  Panel& panel_;
  std::array<QCheckBox*, 16> boxes_{};
};

// The trigger mode of each of the five inputs; "Ok" stores them, nothing is sent.
class SignalLevelDialog : public QDialog {
 public:
  SignalLevelDialog(QWidget* owner, Panel& panel);
  void Ok();

 private:
  Panel& panel_;
  std::array<QButtonGroup*, 5> groups_{};
};

// The eight timers and the clock; "Ok" stores them and sends the configuration when they changed.
class TimersDialog : public QDialog {
 public:
  TimersDialog(QWidget* owner, Panel& panel);
  SpinField* Timer(int i) const { return timers_[std::size_t(i)]; }
  void Ok();

 private:
  Panel& panel_;
  std::array<SpinField*, 8> timers_{};
  QCheckBox *clock_, *sendClock_;
};

// One command a button, without the readiness check; `calibrationOnly`: the two
// calibration buttons alone.
class MaintenanceDialog : public QDialog {
 public:
  MaintenanceDialog(QWidget* owner, Panel& panel, bool calibrationOnly);

 private:
  // The button's service operation of the driver; `text` is the raw-text operation's.
  void Send(int button, int operation, const char* text);
  Panel& panel_;
};

// The labeller's port and line settings, shown and not changed.
class LineDialog : public QDialog {
 public:
  LineDialog(QWidget* owner, Panel& panel);
};

// The program's name and pictures; `animated`: a small figure walks across its foot.
class AboutBox : public QDialog {
 public:
  AboutBox(QWidget* owner, bool animated);
  int Steps() const { return steps_; }
  bool Walking() const { return walk_.isActive(); }

 private:
  QLabel* figure_ = nullptr;
  QTimer walk_;
  int steps_ = 0;
};

// Opens the animated About box when the logo is clicked.
QWidget* PanelLogo(QWidget* window);

}  // namespace etipack
