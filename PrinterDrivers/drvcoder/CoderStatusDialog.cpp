#include "PrinterDrivers/drvcoder/CoderStatusDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "PrinterDrivers/drvcoder/CoderScreenTexts.h"
#include "PrinterDrivers/drvcoder/CoderSheetTexts.h"
#include "platform/WinMath.h"

namespace {

const QColor kStatusYellow(255, 255, 0), kStatusGreen(0, 255, 0);

}  // namespace

CoderStatusDialog::CoderStatusDialog(QWidget* parent, CoderServiceLink& link, bool densityPercent)
    : DriverDialog(parent, "STATUS"), link_(link), percent_(densityPercent) {
  setWindowTitle(CoderScreenText(IDS_STATUS_HEADING) + (link.LongForm() ? QStringLiteral(" (TT53)") : QStringLiteral(" (TT64)")));
  QPalette yellow = palette();
  yellow.setColor(QPalette::Window, kStatusYellow);
  yellow.setColor(QPalette::Button, kStatusYellow);
  setPalette(yellow);
  setAutoFillBackground(true);
  auto* grid = new QGridLayout(this);
  int row = 0;
  auto value = [&](int id, int row, int column) {
    auto* l = new QLabel(this);
    l->setObjectName(QString::number(id));
    grid->addWidget(l, row, column);
    return l;
  };
  value(kClock, row, 0);
  value(kMarker, row++, 1);
  QLabel* status = value(kStatusLine, row++, 0);
  grid->addWidget(status, row - 1, 0, 1, 3);
  status->setAutoFillBackground(true);
  struct Line {
    int text, id;
  };
  const Line lines[] = {{IDS_STATUS_TXFORMATNAME, kFormatName},     {IDS_STATUS_TXSOFTWAREVERSION, kVersion},
                        {IDS_STATUS_TXDENSITY, kDensity},           {IDS_STATUS_TXSPEED, kSpeed},
                        {IDS_STATUS_TXTRESISTANCE, kResistance},    {IDS_STATUS_TXRIBBONCOUNT, kRibbonCount},
                        {IDS_STATUS_TXPRINTNUMBER, kPrintNumber},   {IDS_STATUS_TXOF, kLabelsOfRun},
                        {IDS_STATUS_TXMAINTENANCECOUNT, kMaintenance}};
  int densityRow = row;
  for (const Line& l : lines) {
    if (l.id == kDensity) densityRow = row;
    auto* caption = new QLabel(CoderScreenText(l.text), this);
    if (l.id == kResistance) caption->setObjectName(QString::number(kResistanceLabel));
    grid->addWidget(caption, row, 0);
    value(l.id, row++, 1);
  }
  auto* unit = Add(new QPushButton(this), kDensityUnit);
  grid->addWidget(unit, densityRow, 2);  // beside the density it flips
  auto* buttons = new QDialogButtonBox(this);
  Add(buttons->addButton(CoderScreenText(IDS_QUIT), QDialogButtonBox::RejectRole), kQuit);
  grid->addWidget(buttons, row, 0, 1, 3);
}

QLabel* CoderStatusDialog::Value(int id) const { return Control<QLabel>(id); }

bool CoderStatusDialog::OnInitDialog() {
  const bool longForm = link_.LongForm();
  Value(kResistance)->setVisible(longForm);
  Value(kResistanceLabel)->setVisible(longForm);
  Refresh();
  return true;
}

void CoderStatusDialog::ShowDensity() {
  const CoderReplyValues& r = link_.Replies();
  const bool longForm = link_.LongForm();
  const int d = CoderDensityToUser(r.density, longForm);
  const int low = r.rangeDensityMin, high = r.rangeDensityMax;
  Value(kDensity)->setText(QString::number(percent_ && high > low ? plat::MulDiv(100, d - low, high - low) : d));
  Control<QPushButton>(kDensityUnit)->setText(percent_ ? QStringLiteral("%") : CoderDensityRangeText(link_));
}

void CoderStatusDialog::Refresh() {
  Value(kClock)->setText(CoderPcClock());
  if (!link_.Open()) return;  // no values without the coder
  const CoderReplyValues& r = link_.Replies();
  const bool read = link_.Query("ZRS", kCoderReplyStatus);
  if (read && r.errorCode == 0) link_.Query("ZRM", kCoderReplyMaintenance);
  link_.Close();
  if (!read) return;  // the fields keep what they showed: no "No error" from a silent coder
  QLabel* status = Value(kStatusLine);
  status->setText(CoderErrorStatusText(r.errorCode));
  QPalette p = status->palette();
  p.setColor(QPalette::Window, r.errorCode != 0 ? QColor(Qt::white) : kStatusYellow);
  p.setColor(QPalette::WindowText, r.errorCode != 0 ? QColor(Qt::red) : kStatusGreen);
  status->setPalette(p);
  Value(kFormatName)->setText(QString::fromStdString(r.formatName).trimmed());
  Value(kVersion)->setText(QString::fromStdString(r.version).trimmed());
  ShowDensity();
  Value(kSpeed)->setText(QString::number(CoderSpeedToUser(r.speed, link_.LongForm())));
  Value(kResistance)->setText(QString::number(r.resistance));
  Value(kRibbonCount)->setText(QString::number(r.ribbonCount));
  Value(kPrintNumber)->setText(QString::number(r.printNumber));
  Value(kLabelsOfRun)->setText(r.printTotal == kCoderContinuousTotal ? CoderScreenText(IDS_CONTINUOUS)
                                                                     : QString::number(r.printTotal));
  Value(kMaintenance)->setText(QString::number(r.maintenance));
  marker_ = !marker_;
  Value(kMarker)->setText(marker_ ? QStringLiteral("*") : QStringLiteral(" "));
}

void CoderStatusDialog::OnCommand(int id, int) {
  if (id == kQuit) reject();
  if (id == kDensityUnit) {
    percent_ = !percent_;
    ShowDensity();
  }
}
