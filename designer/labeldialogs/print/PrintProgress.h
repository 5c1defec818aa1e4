// `CDlgPrintCancel`: the small window over the label view while the designer prints, with
// the label counter ("n / total"), the percent bar of the current label or record run, the
// record-run bar, the driver's bitmap transfer bar, and Cancel. The progress record decides
// when a bar is painted again; the window only draws what it says.
#pragma once
#include <QColor>
#include <QDialog>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace designer {
class DialogHost;
}

namespace designer::print {

// The painted look of one bar: the percentage, its text and the filled width.
struct BarLook {
  int percent = 0;
  QString text;
  int filled = 0;  // pixels from the left
  QColor colour;   // none: the bar's own
};
// Numerator limited to the denominator; "<percent> %"; nothing for a zero denominator.
BarLook BarLookOf(long long numerator, long long denominator, int width);
// 100 x / total, rounded; 0 without a total.
int RoundedPercent(long long x, long long total);

struct PrintProgressRecord {
  int labelCount = 0, labelTotal = 0;
  bool percentMode = false;
  int runTotal = 0, runCurrent = 0, lastPainted = 0;
  int bitmapTotal = 0, bitmapPosition = 0;
  bool barActive = false, bitmapActive = false;
  bool counterMode = false;
  int counterTotal = 0;
  int recordPercent = 0;
  // Moves the percent bar; true when it is to be painted again (5 % steps in percent
  // mode, a new count in count mode; never in counter mode or while inactive).
  bool SetPosition(int n);
};

class PrintBar : public QWidget {
 public:
  PrintBar(QColor fill, QWidget* parent);
  std::function<BarLook(int width)> look;
  int Paints() const { return paints_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor fill_;
  int paints_ = 0;
};

class CDlgPrintCancel : public QDialog {
 public:
  static constexpr int kDialogId = 310;
  // `cancelButton`: false hides Cancel (the print status property 1).
  CDlgPrintCancel(bool cancelButton, const DialogHost& host, QWidget* parent);

  PrintProgressRecord& Record() { return record_; }
  QPushButton* CancelButton() const { return cancel_; }
  QLabel* Counter() const { return counter_; }
  PrintBar* PercentBar() const { return percent_; }
  PrintBar* RecordBar() const { return recordBar_; }
  PrintBar* BitmapBar() const { return bitmap_; }
  // The record's "n / total" in counter mode (n + 1, the label now printing, at most the
  // total); nothing otherwise.
  void ShowLabelCount(int n);
  // Moves the percent bar and paints it at once when the record says so.
  void SetPosition(int n);
  void StartRun(int total);
  void SetRunDone(int done);
  void StartCount(int total);
  void StartBitmapStatus(int total);
  void UpdateBitmapStatus(int position);
  void EndBitmapStatus();
  // Set while a job runs a database record run: the window takes the info colours.
  void SetRecordRun(bool on);

  // Cancel pressed: before the window closes.
  std::function<void()> onCancel;

  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  PrintProgressRecord record_;
  QLabel* title_;
  QLabel* counter_;
  PrintBar* percent_;
  PrintBar* recordBar_;
  QLabel* bitmapCaption_;
  PrintBar* bitmap_;
  QPushButton* cancel_;
  bool centred_ = false;
};

}  // namespace designer::print
