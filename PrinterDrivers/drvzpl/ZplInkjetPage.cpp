#include "PrinterDrivers/drvzpl/ZplInkjetPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <algorithm>

#include "PrinterDrivers/drvzpl/ZplSettings.h"
#include "PrinterDrivers/drvzpl/ZplTexts.h"
#include "platform/WinMath.h"

using namespace zpltext;

namespace {

// The host's edit holds this many characters of the parameter text.
constexpr int kHostTextChars = 198;
constexpr int kInchOffsets = 271;  // 0.0 to 27.0 inches
constexpr int kMmOffsets = 693;    // 0 to 692 mm

QStringList Numbers(int first, int last) {
  QStringList items;
  for (int i = first; i <= last; ++i) items << QString::number(i);
  return items;
}

}  // namespace

ZplInkjetPage::ZplInkjetPage(const PRNIO_DRIVERPARAMS& record, bool inches)
    : DriverParamsPage(record, QStringLiteral("IJ_DRIVERPARAMS")), inches_(inches) {
  auto* grid = new QGridLayout(this);
  int row = 0;
  auto list = [&](int label, int id, const QStringList& items) {
    grid->addWidget(new QLabel(ZplText(label), this), row, 0);
    auto* c = new QComboBox(this);
    c->addItems(items);
    grid->addWidget(c, row++, 1);
    return Add(c, id);
  };
  auto check = [&](int text, int id) {
    auto* c = Add(new QCheckBox(ZplText(text), this), id);
    grid->addWidget(c, row++, 0, 1, 2);
    return c;
  };
  grid->addWidget(new QLabel(ZplText(IDS_ZPL_IJ_MAXHEIGHT), this), row, 0);
  maxHeight_ = Add(new QLineEdit(this), kMaxHeight);
  maxHeight_->setReadOnly(true);
  grid->addWidget(maxHeight_, row, 1);
  units_[0] = new QLabel(this);
  grid->addWidget(units_[0], row++, 2);
  resolution_ = list(IDS_ZPL_IJ_RESOLUTION, kResolution, {});
  for (int dpi : {100, 150, 200, 300})
    resolution_->addItem(QStringLiteral("%1 %2").arg(dpi).arg(ZplText(IDS_ZPL_IJ_DPI)));
  heads_ = list(IDS_ZPL_IJ_HEADS, kHeads, Numbers(1, HeadsAvailable()));
  direction_ = list(IDS_ZPL_IJ_DIRECTION, kDirection, ZplTextList({IDS_ZPL_IJ_LEFTTORIGHT, IDS_ZPL_IJ_RIGHTTOLEFT}));
  continuous_ = check(IDS_ZPL_IJ_CONTINUOUS, kContinuous);
  speedMode_ = list(IDS_ZPL_IJ_SPEEDMODE, kSpeedMode, ZplTextList({IDS_ZPL_IJ_FIXED, IDS_ZPL_IJ_SHAFTENCODER}));
  lineSpeed_ = list(IDS_ZPL_IJ_LINESPEED, kLineSpeed, Numbers(1, 600));
  draft_ = check(IDS_ZPL_IJ_DRAFT, kDraft);

  auto* group = new QGroupBox(ZplText(IDS_ZPL_IJ_PRINTHEADS), this);
  auto* heads = new QGridLayout(group);
  heads->addWidget(new QLabel(ZplText(IDS_ZPL_IJ_LOCATION), group), 0, 1);
  heads->addWidget(new QLabel(ZplText(IDS_ZPL_IJ_PHOTOCELL), group), 0, 2);
  for (int h = 0; h < kHeadsMax; ++h) {
    headLabels_[h] = new QLabel(QStringLiteral("%1:").arg(h + 1), group);
    heads->addWidget(headLabels_[h], h + 1, 0);
    location_[h] = Add(new QComboBox(group), kLocation1 + h);
    location_[h]->addItem(ZplText(IDS_ZPL_IJ_FRONTGROUP));
    if (h > 0) location_[h]->addItem(ZplText(IDS_ZPL_IJ_BACKGROUP));
    heads->addWidget(location_[h], h + 1, 1);
    offset_[h] = Add(new QComboBox(group), kOffset1 + h);
    heads->addWidget(offset_[h], h + 1, 2);
    units_[h + 1] = new QLabel(group);
    heads->addWidget(units_[h + 1], h + 1, 3);
  }
  grid->addWidget(group, row++, 0, 1, 3);
  for (int i = 0; i <= kHeadsMax; ++i) units_[i]->setObjectName(QString::number(kUnit1 + i));
  FillOffsets();
}

const ZplModel* ZplInkjetPage::ModelRow() const {
  ZplSettings s;
  ParseZplParams(Model().toStdString(), s);
  return s.model;
}

int ZplInkjetPage::HeadsAvailable() const {
  const int heads = ModelRow()->col[ZPL_InkMaxHeads];
  return heads < 1 ? 1 : heads > kHeadsMax ? kHeadsMax : heads;
}

void ZplInkjetPage::SetInches(bool inches) { inches_ = inches; }

void ZplInkjetPage::FillOffsets() {
  if (offset_[0]->count() && offsetsInInches_ == inches_) return;
  QStringList items;
  if (inches_)
    for (int i = 0; i < kInchOffsets; ++i) items << QStringLiteral("%1.%2").arg(i / 10).arg(i % 10);
  else
    items = Numbers(0, kMmOffsets - 1);
  Filling filling(this);
  for (QComboBox* c : offset_) {
    c->clear();
    c->addItems(items);
  }
  for (QLabel* l : units_) l->setText(ZplText(inches_ ? IDS_ZPL_IJ_INCH : IDS_ZPL_IJ_MM));
  offsetsInInches_ = inches_;
}

bool ZplInkjetPage::OnInitDialog() {
  Refresh();
  return true;
}

void ZplInkjetPage::Refresh() {
  FillOffsets();
  {
    Filling filling(this);
    ZplSettings s;
    ParseZplParams((Model() + QLatin1Char(' ') + ParameterText().left(kHostTextChars)).toStdString(), s);
    const int r = s.inkResolution;
    resolution_->setCurrentIndex(r == 59 ? 1 : r == 79 ? 2 : r == 118 ? 3 : 0);
    heads_->setCurrentIndex(std::min(std::max(int(s.inkHeads) - 1, 0), heads_->count() - 1));
    direction_->setCurrentIndex(s.inkLeftToRight ? 0 : 1);
    speedMode_->setCurrentIndex(s.inkShaftEncoder ? 1 : 0);
    lineSpeed_->setCurrentIndex(lineSpeed_->findText(QString::number(s.inkLineSpeed)));
    continuous_->setChecked(s.inkContinuous);
    draft_->setChecked(s.inkDraft);
    for (int h = 0; h < kHeadsMax; ++h) {
      location_[h]->setCurrentIndex(std::min(int(s.heads[h].back), location_[h]->count() - 1));
      const int e = s.heads[h].photocellOffset;
      const QString shown = inches_ ? QStringLiteral("%1.%2").arg(e / 1000).arg((e / 100) % 10)
                                    : QString::number(plat::MulDiv(254, e, 10000));
      offset_[h]->setCurrentIndex(offset_[h]->findText(shown));
    }
    ShowMaxHeight();
    ShowHeadRows();
  }
  WriteText();
}

void ZplInkjetPage::ShowMaxHeight() {
  const int value = (heads_->currentIndex() + 1) * std::max(ModelRow()->col[ZPL_InkHeadHeight], 0);  // 1/100 inch
  if (inches_) {
    maxHeight_->setText(QString::number(value / 100));
  } else {
    const int tenths = plat::MulDiv(value, 254, 100);
    maxHeight_->setText(QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10));
  }
}

void ZplInkjetPage::ShowHeadRows() {
  Filling filling(this);
  const int heads = heads_->currentIndex() + 1;
  bool back = false;
  for (int h = 0; h < kHeadsMax; ++h) {
    const bool shown = h < heads;
    headLabels_[h]->setVisible(shown);
    location_[h]->setVisible(shown);
    offset_[h]->setVisible(shown);
    units_[h + 1]->setVisible(shown);
    // behind the first head of the back group every head is in it
    if (back) location_[h]->setCurrentIndex(1);
    location_[h]->setEnabled(!back);
    back = back || location_[h]->currentIndex() == 1;
  }
}

QString ZplInkjetPage::Compose() const {
  QStringList w;
  const char* resolutions[] = {"hr100", "hr150", nullptr, "hr300"};
  if (const int r = resolution_->currentIndex(); r >= 0 && r < 4 && resolutions[r]) w << resolutions[r];
  const int heads = heads_->currentIndex() + 1;
  if (heads > 1) w << "nh" + QString::number(heads);
  if (direction_->currentIndex() == 1) w << "r2l";
  if (continuous_->isChecked()) w << "cp";
  if (speedMode_->currentIndex() == 1) w << "sse";
  if (lineSpeed_->currentIndex() > 0) w << "ls" + QString::number(lineSpeed_->currentIndex() + 1);
  if (draft_->isChecked()) w << "dm";
  bool back = false;
  for (int h = 0; h < heads; ++h) {
    const int b = back ? 1 : std::max(location_[h]->currentIndex(), 0);
    const int index = std::max(offset_[h]->currentIndex(), 0);
    const int e = inches_ ? index * 100 : plat::MulDiv(index, 10000, 254);  // 1/1000 inch
    if (b || e) w << QStringLiteral("hi%1%2%3").arg(h + 1).arg(b ? 'b' : 'f').arg(e);
    back = back || b;
  }
  return w.join(QLatin1Char(' '));
}

void ZplInkjetPage::WriteText() {
  Filling filling(this);
  SetParameterText(Compose());
  if (ParameterText().isEmpty()) SetParameterText(QStringLiteral("nv"));
}

void ZplInkjetPage::OnCommand(int id, int /*notify*/) {
  if (id == kHeads) ShowMaxHeight();
  if (id == kHeads || (id >= kLocation1 && id < kLocation1 + kHeadsMax)) ShowHeadRows();
  WriteText();
}
