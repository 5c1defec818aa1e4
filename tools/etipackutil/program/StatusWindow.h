// The current labeller's status: its counts, pause and resume, starting a count, stopping,
// its firmware and, while monitoring runs, its counters and alarms polled one query every
// 250 ms with the alarms in a coloured list.
#pragma once
#include <QDialog>
#include <QTimer>
#include <cstdint>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace etipack {

class Panel;

class StatusWindow : public QDialog {
 public:
  explicit StatusWindow(Panel& panel);

  void TogglePause();
  bool Monitoring() const { return monitoring_; }
  // Opens the port for the run; `keepClock`: the port came back after a print job.
  void StartMonitoring(bool keepClock = false);
  void StopMonitoring();
  void StopPrint();
  void ResetAlarm();
  // The counts and alarm enables to the labeller; everything read back from it.
  void SendToPrinter();
  void ReceiveFromPrinter();
  int MonitorSeconds() const { return seconds_; }
  bool AlarmPresent() const { return alarmPresent_; }

  QLineEdit* ToPrintEdit() const { return toPrint_; }
  QLineEdit* PrintedEdit() const { return printed_; }
  QPushButton* PauseButton() const { return pause_; }
  QPushButton* MonitorButton() const { return monitor_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* SendButton() const { return send_; }
  QComboBox* AlarmList() const { return alarms_; }
  QLabel* Firmware() const { return firmware_; }

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void ShowValues();
  void UpdatePauseText();
  // A count the labeller reported: shown without deciding between "Start" and "Pause".
  void ShowToPrint(std::int32_t count);
  void TakeCounts();
  void Tick();
  bool MonitorStep();
  void ShowAlarmGroup(int group, const std::string& answer);
  void ColourAlarms();
  void Leave(int command);
  void AlarmSettings();

  Panel& panel_;
  QLineEdit *toPrint_, *printed_;
  QPushButton *pause_, *stop_, *reset_, *monitor_, *ok_, *send_, *receive_, *config_;
  std::vector<QWidget*> offWhileMonitoring_;
  QComboBox* alarms_;
  QLabel *firmware_, *clock_;
  QTimer timer_;
  bool showingCounts_ = false;
  bool monitoring_ = false, stepping_ = false, alarmPresent_ = false, restoredByAlarm_ = false;
  int step_ = 0, timeouts_ = 0, cycleAlarms_ = 0, ticks_ = 0, seconds_ = 0;
  std::string buffer_;
  std::uint32_t lastQuery_ = 0;
};

}  // namespace etipack
