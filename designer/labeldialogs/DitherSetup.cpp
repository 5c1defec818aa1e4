#include "designer/labeldialogs/DitherSetup.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/DialogTexts.h"
#include "engine/core/graphics/Dither.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/label/model/Label.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/QtBridge.h"
#include "ui/sheet/ControlIds.h"

namespace designer {
namespace {
constexpr std::uint8_t kSizeBits[4] = {kDither4x4, kDither6x6, kDither8x8, kDither10x10};
constexpr int kSizeIds[4] = {7305, 7306, 7307, 7308};
constexpr const char* kSizeNames[4] = {"4x4", "6x6", "8x8", "10x10"};
constexpr int kBarRange = 510, kBarMiddle = 255;
}  // namespace

CDlgDitherSetup::CDlgDitherSetup(std::uint8_t& mode, std::uint8_t& brightness, HBITMAP& picture, CLabel& label,
                                 const DialogHost& host, QWidget* parent)
    : QDialog(parent), mode_(mode), brightnessByte_(brightness), picture_(picture), label_(label) {
  setWindowTitle(host.QText(engtext::IDS_DLG_DITHERINGSETUP));
  flags_ = mode;
  int magnitude = brightness;
  if (flags_ == 0) {  // no mode chosen yet
    flags_ = kDitherKeepSize | kDitherBrighter | kDither8x8;
    magnitude = 0;
  }
  brightness_ = (flags_ & kDitherBrighter) ? magnitude : -magnitude;

  auto* layout = new QVBoxLayout(this);
  preview_ = ui::Named(new QWidget(this), 7301);
  preview_->setMinimumSize(240, 160);
  layout->addWidget(preview_, 1);
  auto* barRow = new QGridLayout;
  barRow->addWidget(ui::Named(new QLabel(host.QText(engtext::IDS_DLG_BRIGHTNESS), this), 7303), 0, 0);
  bar_ = ui::Named(new QScrollBar(Qt::Horizontal, this), 7302);
  bar_->setRange(0, kBarRange);
  bar_->setSingleStep(1);
  bar_->setPageStep(15);
  bar_->setTracking(false);  // a dragged thumb counts when it is released
  bar_->setValue(brightness_ + kBarMiddle);
  barRow->addWidget(bar_, 0, 1);
  shown_ = ui::Named(new QLabel(this), 7311);
  barRow->addWidget(shown_, 0, 2);
  layout->addLayout(barRow);
  keepSize_ = ui::Named(new QCheckBox(host.QText(engtext::IDS_DLG_KEEPSIZE), this), 7304);
  keepSize_->setChecked(flags_ & kDitherKeepSize);
  layout->addWidget(keepSize_);
  auto* group = ui::Named(new QGroupBox(host.QText(engtext::IDS_DLG_DITHERSIZE), this), 7309);
  auto* sizes = new QHBoxLayout(group);
  for (int i = 0; i < 4; ++i) {
    sizes_[i] = ui::Named(new QRadioButton(kSizeNames[i], group), kSizeIds[i]);
    sizes->addWidget(sizes_[i]);
  }
  // the radio buttons are checked by hand: with no size bit none shows checked
  for (int i = 0; i < 4; ++i) sizes_[i]->setAutoExclusive(false);
  for (int i = 0; i < 4; ++i) {
    sizes_[i]->setChecked(flags_ & kSizeBits[i]);
    const std::uint8_t bit = kSizeBits[i];
    connect(sizes_[i], &QRadioButton::clicked, this, [this, bit] { SizeChosen(bit); });
  }
  layout->addWidget(group);
  auto* buttons = new QHBoxLayout;
  auto* convert = ui::Named(new QPushButton(host.QText(engtext::IDS_DLG_CONVERT), this), 7313);
  auto* keep = ui::Named(new QPushButton(host.QText(engtext::IDS_DLG_DONOTCONVERT), this), 7314);
  convert->setDefault(true);
  buttons->addWidget(convert);
  buttons->addWidget(keep);
  layout->addLayout(buttons);
  connect(convert, &QPushButton::clicked, this, &CDlgDitherSetup::accept);
  connect(keep, &QPushButton::clicked, this, &CDlgDitherSetup::reject);
  connect(bar_, &QScrollBar::valueChanged, this, [this](int v) { SetBrightness(v); });
  SetBrightness(bar_->value());
  constexpr tagDIALOGTEXT kNoTexts[] = {{0, 0}};
  SetDialogItemTexts(this, kNoTexts, host);
  InstallDialogHelp(this, kDialogId, host);
}

void CDlgDitherSetup::SetBrightness(int position) {
  brightness_ = std::clamp(position, 0, kBarRange) - kBarMiddle;
  shown_->setText(QString("(%1)").arg(brightness_));
  update();
}

void CDlgDitherSetup::SizeChosen(std::uint8_t bit) {
  flags_ = bit;
  for (int i = 0; i < 4; ++i) sizes_[i]->setChecked(kSizeBits[i] == bit);
  update();
}

std::uint8_t CDlgDitherSetup::SizeBitOfControls() const {
  for (int i = 0; i < 4; ++i)
    if (sizes_[i]->isChecked()) return kSizeBits[i];
  return 0;
}

void CDlgDitherSetup::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  const QRect area(preview_->mapTo(this, QPoint(0, 0)), preview_->size());
  QPainter p(this);
  p.fillRect(area, Qt::white);
  if (!picture_) return;
  HBITMAP made = label_.Dither().BrightSizeDither(picture_, area.width(), area.height(), brightness_, flags_);
  if (!made) return;
  const QImage image = plat::gdi::ImageFromBitmap(made);
  DeleteObject(made);
  const QSize fitted = image.size().scaled(area.size(), Qt::KeepAspectRatio);
  const QRect target(area.center() - QPoint(fitted.width() / 2, fitted.height() / 2), fitted);
  p.drawImage(target, image);
}

void CDlgDitherSetup::accept() {
  const std::uint8_t magnitude = static_cast<std::uint8_t>(std::abs(brightness_));
  std::uint8_t mode = static_cast<std::uint8_t>((brightness_ > 0 ? kDitherBrighter : 0) |
                                                (keepSize_->isChecked() ? kDitherKeepSize : 0) | SizeBitOfControls());
  if (picture_) {
    BITMAP bm{};
    GetObject(picture_, sizeof bm, &bm);
    if (HBITMAP made = label_.Dither().BrightSizeDither(picture_, bm.bmWidth, bm.bmHeight, brightness_, mode)) {
      DeleteObject(picture_);
      picture_ = made;
    }
  }
  mode_ = mode;
  brightnessByte_ = magnitude;
  QDialog::accept();
}

}  // namespace designer
