#include "designer/labeldialogs/print/PrintProgress.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "designer/datadialogs/DialogHost.h"
#include "engine/core/language/EngineTextIds.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/OvnSheet.h"

namespace designer::print {
namespace {
const QColor kGreen(0, 128, 0);
const QColor kDarkBlue(0, 0, 128);
}  // namespace

int RoundedPercent(long long x, long long total) {
  if (total <= 0) return 0;
  return static_cast<int>((200 * x + total) / (2 * total));
}

BarLook BarLookOf(long long numerator, long long denominator, int width) {
  BarLook look;
  if (denominator <= 0) return look;
  if (numerator > denominator) numerator = denominator;
  if (numerator < 0) numerator = 0;
  look.percent = RoundedPercent(numerator, denominator);
  look.text = QString("%1 %").arg(look.percent);
  look.filled = static_cast<int>(width * numerator / denominator);
  return look;
}

bool PrintProgressRecord::SetPosition(int n) {
  if (!barActive || counterMode) return false;
  if (percentMode) {
    const bool step = RoundedPercent(runCurrent, runTotal) / 5 != RoundedPercent(lastPainted, runTotal) / 5;
    if (!step) return false;
    lastPainted = runCurrent;
    return true;
  }
  if (n == labelCount) return false;
  labelCount = n;
  return true;
}

PrintBar::PrintBar(QColor fill, QWidget* parent) : QWidget(parent), fill_(fill) {
  setMinimumSize(200, 18);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PrintBar::paintEvent(QPaintEvent*) {
  ++paints_;
  QPainter p(this);
  const QRect r = rect();
  p.fillRect(r, Qt::white);
  if (!look) return;
  const BarLook l = look(r.width());
  p.fillRect(QRect(r.left(), r.top(), l.filled, r.height()), l.colour.isValid() ? l.colour : fill_);
  p.setPen(Qt::black);
  p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, l.text);
  p.setBrush(Qt::NoBrush);
  p.drawRect(r.adjusted(0, 0, -1, -1));
}

CDlgPrintCancel::CDlgPrintCancel(bool cancelButton, const DialogHost& host, QWidget* parent) : QDialog(parent) {
  setObjectName("printcancel");
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  title_ = ui::Named(new QLabel(host.QText(engtext::IDS_DLG_PRINTINGLABEL), this), 8120);
  counter_ = ui::Named(new QLabel(this), 3600);
  percent_ = ui::Named(new PrintBar(kGreen, this), 3601);
  recordBar_ = ui::Named(new PrintBar(kGreen, this), 3604);
  bitmapCaption_ = ui::Named(new QLabel(host.QText(engtext::IDS_DLG_BITMAPPRINTSTATUS), this), 3603);
  bitmap_ = ui::Named(new PrintBar(kGreen, this), 3602);
  cancel_ = ui::Named(new QPushButton(host.QText(engtext::IDS_CANCEL), this), ui::kIdCancel);
  for (QWidget* w : {static_cast<QWidget*>(title_), static_cast<QWidget*>(counter_), static_cast<QWidget*>(percent_),
                     static_cast<QWidget*>(recordBar_), static_cast<QWidget*>(bitmapCaption_),
                     static_cast<QWidget*>(bitmap_), static_cast<QWidget*>(cancel_)})
    layout->addWidget(w);
  percent_->hide();
  recordBar_->hide();
  bitmapCaption_->hide();
  bitmap_->hide();
  cancel_->setVisible(cancelButton);
  connect(cancel_, &QPushButton::clicked, this, &CDlgPrintCancel::reject);

  percent_->look = [this](int width) {
    const PrintProgressRecord& r = record_;
    if (r.counterMode) return BarLook{};
    // green over a record run, dark blue over the labels of one job
    BarLook look =
        r.percentMode ? BarLookOf(r.runCurrent, r.runTotal, width) : BarLookOf(r.labelCount, r.labelTotal, width);
    look.colour = r.percentMode ? kGreen : kDarkBlue;
    return look;
  };
  recordBar_->look = [this](int width) { return BarLookOf(record_.recordPercent, 100, width); };
  bitmap_->look = [this](int width) { return BarLookOf(record_.bitmapPosition, record_.bitmapTotal, width); };
}

void CDlgPrintCancel::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (centred_ || !parentWidget()) return;
  centred_ = true;
  const QWidget* p = parentWidget();
  const QPoint centre = p->mapToGlobal(p->rect().center());
  move(centre - QPoint(width() / 2, height() / 2));
}

void CDlgPrintCancel::ShowLabelCount(int n) {
  if (!record_.counterMode) return;
  const int shown = std::min(n + 1, record_.counterTotal);
  counter_->setText(QString("%1 / %2").arg(shown).arg(record_.counterTotal));
}

void CDlgPrintCancel::SetPosition(int n) {
  if (record_.SetPosition(n)) percent_->repaint();
}

void CDlgPrintCancel::StartRun(int total) {
  record_.counterMode = true;
  record_.counterTotal = total;
  record_.recordPercent = 0;
  recordBar_->show();
  recordBar_->repaint();
  ShowLabelCount(0);
}

void CDlgPrintCancel::SetRunDone(int done) {
  if (!record_.counterMode) return;
  const int percent = RoundedPercent(done, record_.counterTotal);
  if (percent <= 100 && percent != record_.recordPercent) {
    record_.recordPercent = percent;
    recordBar_->repaint();
  }
}

void CDlgPrintCancel::StartCount(int total) {
  if (record_.counterMode || total <= 0) return;
  if (!record_.barActive || record_.labelTotal != total) {
    record_.labelTotal = total;
    record_.labelCount = 0;
    record_.barActive = true;
    percent_->show();
  }
}

void CDlgPrintCancel::StartBitmapStatus(int total) {
  record_.bitmapActive = false;
  if (total == 0 || record_.counterMode) return;
  record_.bitmapTotal = total;
  record_.bitmapPosition = 0;
  bitmap_->show();
  bitmapCaption_->show();
  bitmap_->repaint();
  record_.bitmapActive = true;
}

void CDlgPrintCancel::UpdateBitmapStatus(int position) {
  if (!record_.bitmapActive || position == record_.bitmapPosition) return;
  record_.bitmapPosition = position;
  bitmap_->repaint();
}

void CDlgPrintCancel::EndBitmapStatus() {
  if (!record_.bitmapActive) return;
  record_.bitmapActive = false;
  bitmap_->hide();
  bitmapCaption_->hide();
}

void CDlgPrintCancel::SetRecordRun(bool on) {
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, on ? QPalette().color(QPalette::ToolTipBase) : QPalette().color(QPalette::Button));
  setPalette(p);
}

void CDlgPrintCancel::reject() {
  if (onCancel) onCancel();
  QDialog::reject();
}

}  // namespace designer::print
