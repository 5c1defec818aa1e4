#include "PrinterDrivers/drvautonics/RingEditors.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "PrinterDrivers/drvautonics/RingCaptions.h"

namespace {

constexpr int kOk = 1, kCancel = 2;
constexpr int kColourChars = 3;
// the first row's ids; each further row's are 8 on (6 for its separators' room)
constexpr std::array<std::array<int, 6>, kRingHeads> kRows = {{{2104, 2105, 2106, 2107, 2110, 2111},
                                                               {2112, 2113, 2114, 2115, 2116, 2117},
                                                               {2118, 2119, 2120, 2121, 2122, 2123},
                                                               {2124, 2125, 2126, 2127, 2128, 2129}}};

QColor ToQColor(const RingRgb& c) { return QColor(c.red, c.green, c.blue); }

bool SystemColourChooser(QWidget* parent, RingRgb& colour) {
  for (int i = 0; i < kRingPaletteColours; ++i)
    QColorDialog::setCustomColor(i, ToQColor(RingPalette()[std::size_t(i)]));
  const QColor chosen = QColorDialog::getColor(ToQColor(colour), parent);
  if (!chosen.isValid()) return false;
  colour = RingRgb{std::uint8_t(chosen.red()), std::uint8_t(chosen.green()), std::uint8_t(chosen.blue())};
  return true;
}

}  // namespace

std::array<int, 6> RingHeadColoursDialog::RowIds(int head) { return kRows[std::size_t(head)]; }

RingHeadColoursDialog::RingHeadColoursDialog(const std::string& prefix, const RingHeadColours& heads, int maxHeads,
                                             std::filesystem::path folder, QWidget* parent)
    : DriverDialog(parent, QString::fromLatin1((prefix + "HEADCOLORS").c_str())),
      start_(RingHeadColourShow(heads, maxHeads)),
      folder_(std::move(folder)) {
  setWindowTitle(RingCaption(prefix, "Edit Printer Heads Color Settings"));
  chooseColour = [this](RingRgb& colour) { return SystemColourChooser(this, colour); };
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(RingCaption(prefix, "No. of heads"), this), 0, 0);
  heads_ = Add(new QComboBox(this), kHeadsList);
  for (int n = 1; n <= start_.maxHeads; ++n) heads_->addItem(QString::number(n));
  grid->addWidget(heads_, 0, 1);
  for (int n = 0; n < kRingHeads; ++n) {
    const std::array<int, 6>& ids = kRows[std::size_t(n)];
    Row& r = rows_[std::size_t(n)];
    r.label = new QLabel(QString::number(n + 1) + ":", this);
    r.label->setObjectName(QString::number(ids[0]));
    grid->addWidget(r.label, n + 1, 0);
    for (int c = 0; c < 3; ++c) {
      r.fields[std::size_t(c)] = Add(new QLineEdit(this), ids[std::size_t(c) + 1]);
      r.fields[std::size_t(c)]->setMaxLength(kColourChars);
      grid->addWidget(r.fields[std::size_t(c)], n + 1, c + 1);
    }
    r.swatch = new QLabel(this);
    r.swatch->setObjectName(QString::number(ids[4]));
    r.swatch->setAutoFillBackground(true);
    r.swatch->setMinimumSize(24, 16);
    grid->addWidget(r.swatch, n + 1, 4);
    r.change = Add(new QPushButton(RingCaption(prefix, "Change"), this), ids[5]);
    grid->addWidget(r.change, n + 1, 5);
  }
  grid->addWidget(Add(new QPushButton(RingCaption(prefix, "OK"), this), kOk), kRingHeads + 1, 0);
  grid->addWidget(Add(new QPushButton(RingCaption(prefix, "Cancel"), this), kCancel), kRingHeads + 1, 1);
}

bool RingHeadColoursDialog::OnInitDialog() {
  heads_->setCurrentIndex(start_.headsInUse - 1);
  for (int n = 0; n < kRingHeads; ++n) {
    for (int c = 0; c < 3; ++c)
      rows_[std::size_t(n)].fields[std::size_t(c)]->setText(
          QString::fromStdString(start_.fields[std::size_t(n)][std::size_t(c)]));
    Paint(n);
  }
  ShowRows();
  return true;
}

RingHeadColourValues RingHeadColoursDialog::Values() const {
  RingHeadColourValues v = start_;
  v.headsInUse = heads_->currentIndex() + 1;
  for (int n = 0; n < kRingHeads; ++n)
    for (int c = 0; c < 3; ++c)
      v.fields[std::size_t(n)][std::size_t(c)] = rows_[std::size_t(n)].fields[std::size_t(c)]->text().toStdString();
  return v;
}

void RingHeadColoursDialog::ShowRows() {
  const int shown = heads_->currentIndex() + 1;
  for (int n = 0; n < kRingHeads; ++n) {
    const Row& r = rows_[std::size_t(n)];
    for (QWidget* w : {r.label, static_cast<QWidget*>(r.swatch), r.change}) w->setVisible(n < shown);
    for (QLineEdit* f : r.fields) f->setVisible(n < shown);
  }
}

void RingHeadColoursDialog::Paint(int head) {
  QLabel* swatch = rows_[std::size_t(head)].swatch;
  QPalette p = swatch->palette();
  p.setColor(QPalette::Window, ToQColor(RingFieldColour(Values().fields[std::size_t(head)])));
  swatch->setPalette(p);
}

void RingHeadColoursDialog::OnCommand(int id, int) {
  if (id == kCancel) {
    done(0);
    return;
  }
  if (id == kOk) {
    result_ = RingHeadColourCompose(Values());
    RingWriteHeadColours(folder_, result_);
    done(1);
    return;
  }
  if (id == kHeadsList) {
    ShowRows();
    return;
  }
  for (int n = 0; n < kRingHeads; ++n) {
    const std::array<int, 6>& ids = kRows[std::size_t(n)];
    if (id >= ids[1] && id <= ids[3]) Paint(n);
    if (id != ids[5] || !chooseColour) continue;
    RingRgb colour = RingFieldColour(Values().fields[std::size_t(n)]);
    if (!chooseColour(colour)) return;
    const int values[3] = {colour.red, colour.green, colour.blue};
    for (int c = 0; c < 3; ++c) rows_[std::size_t(n)].fields[std::size_t(c)]->setText(QString::number(values[c]));
  }
}

RingFontSetupDialog::RingFontSetupDialog(const std::string& prefix, RingTrueTypeList& fonts,
                                         std::filesystem::path folder, QWidget* parent)
    : DriverDialog(parent, QString::fromLatin1((prefix + "TTFONTSETUP").c_str())),
      fonts_(fonts),
      folder_(std::move(folder)) {
  setWindowTitle(RingCaption(prefix, "True Type font setup"));
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(RingCaption(prefix, "Font number"), this), 0, 0);
  list_ = Add(new QComboBox(this), kFontList);
  grid->addWidget(list_, 0, 1);
  downloaded_ = Add(new QCheckBox(RingCaption(prefix, "Downloaded to printer"), this), kDownloaded);
  grid->addWidget(downloaded_, 1, 0, 1, 2);
  grid->addWidget(new QLabel(RingCaption(prefix, "Font name"), this), 2, 0);
  names_ = Add(new QComboBox(this), kFontName);
  grid->addWidget(names_, 2, 1);
  grid->addWidget(Add(new QPushButton(RingCaption(prefix, "OK"), this), kOk), 3, 0);
  grid->addWidget(Add(new QPushButton(RingCaption(prefix, "Cancel"), this), kCancel), 3, 1);
}

bool RingFontSetupDialog::OnInitDialog() {
  for (int slot = 0; slot < kRingTrueTypeSlots; ++slot)
    list_->addItem(QString::fromLocal8Bit(RingFontLine(slot, fonts_[std::size_t(slot)]).c_str()));
  // the scalable families, once each in sorted order, each drawn in its own typeface
  QStringList families = QFontDatabase::families();
  families.removeDuplicates();
  families.sort(Qt::CaseInsensitive);
  for (const QString& family : families) {
    if (!QFontDatabase::isScalable(family)) continue;
    names_->addItem(family);
    names_->setItemData(names_->count() - 1, QFont(family), Qt::FontRole);
  }
  list_->setCurrentIndex(0);
  ShowSlot();
  return true;
}

void RingFontSetupDialog::ShowSlot() {
  Filling filling(this);
  const RingTrueTypeFont& f = fonts_[std::size_t(std::max(list_->currentIndex(), 0))];
  downloaded_->setChecked(f.downloaded != 0);
  names_->setCurrentIndex(names_->findText(QString::fromLocal8Bit(f.name.c_str())));
  names_->setEnabled(downloaded_->isChecked());
}

void RingFontSetupDialog::UpdateLine(int slot) {
  Filling filling(this);
  list_->setItemText(slot, QString::fromLocal8Bit(RingFontLine(slot, fonts_[std::size_t(slot)]).c_str()));
}

void RingFontSetupDialog::OnCommand(int id, int) {
  const int slot = list_->currentIndex();
  if (id == kCancel) done(0);
  if (id == kOk) {
    RingWriteTrueTypeFonts(folder_, fonts_);
    done(1);
  }
  if (slot < 0) return;
  RingTrueTypeFont& f = fonts_[std::size_t(slot)];
  if (id == kFontList) ShowSlot();
  if (id == kDownloaded) {
    f.downloaded = downloaded_->isChecked() ? 1 : 0;
    if (!f.downloaded) {
      Filling filling(this);
      names_->setCurrentIndex(-1);
    }
    names_->setEnabled(f.downloaded != 0);
    UpdateLine(slot);
  }
  if (id == kFontName && names_->currentIndex() >= 0) {
    f.name = RingKeptFontName(names_->currentText().toLocal8Bit().toStdString());
    UpdateLine(slot);
  }
}
