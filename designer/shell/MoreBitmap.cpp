#include "designer/shell/MoreBitmap.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "designer/datadialogs/DialogTexts.h"
#include "designer/shell/MoreBitmapPictures.h"
#include "engine/core/graphics/GraphUtils.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/fields/FldGraphic.h"
#include "engine/label/model/Label.h"
#include "platform/event/Beep.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/QtBridge.h"
#include "ui/sheet/ControlIds.h"

namespace {

QString Q(const std::u16string& s) { return QString::fromUtf16(s.data(), qsizetype(s.size())); }

void Delete(HBITMAP& b) {
  if (b) DeleteObject(b);
  b = nullptr;
}

// The caption and control texts by language text number.
constexpr designer::tagDIALOGTEXT kTexts[] = {
    {0, engtext::IDS_BITMAPMORE},
    {1, engtext::IDS_OK},
    {2, engtext::IDS_CANCEL},
    {1251, engtext::IDS_MOREBM_EMBEDDEDSIZE},
    {1253, engtext::IDS_MOREBM_TXFIELDSIZE},
    {1116, engtext::IDS_MOREBM_BTNRESTOREXY},
    {1254, engtext::IDS_MOREBM_GRPFIELD},
    {1255, engtext::IDS_MOREBM_GRPBITMAP},
    {1256, engtext::IDS_MOREBM_BTNCONVERTBM},
    {1258, engtext::IDS_MOREBM_TXTHRESHHOLD},
    {1216, engtext::IDS_MOREBM_BTNREDUCE},
    {1223, engtext::IDSR_FILESAVE},
    {1224, engtext::IDS_CANCEL},
    {0, 0},
};

}  // namespace

// The preview: the working picture stretched into the largest rectangle of the printed
// aspect.
class CMoreBitmap::Preview final : public QWidget {
 public:
  explicit Preview(CMoreBitmap* dialog) : QWidget(dialog), dialog_(dialog) {
    ui::Named(this, kPreview);
    setMinimumSize(200, 150);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.setPen(Qt::gray);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    if (!dialog_->working_) return;
    const RECT target{1, 1, width() - 1, height() - 1};
    const RECT printed = dialog_->printed_;
    const RECT fit = morebitmap::FitRectToAspect(printed, target);
    p.drawImage(QRect(fit.left, fit.top, fit.right - fit.left, fit.bottom - fit.top),
                plat::gdi::ImageFromBitmap(dialog_->working_));
  }

 private:
  CMoreBitmap* dialog_;
};

CMoreBitmap::CMoreBitmap(CFldGraphic* edited, CFldGraphic* labelField, CLabel* label, TextOf textOf,
                         Invalidate invalidate, QWidget* parent)
    : QDialog(parent),
      edited_(edited),
      labelField_(labelField),
      label_(label),
      textOf_(std::move(textOf)),
      invalidate_(std::move(invalidate)) {
  setObjectName("MoreBitmap");
  labelBox_ = labelField_->Record().box;
  labelPicture_ = labelField_->Picture() ? CGraphUtils::CopyBitmap(labelField_->Picture()) : nullptr;
  startPicture_ = edited_->Picture() ? CGraphUtils::CopyBitmap(edited_->Picture()) : nullptr;
  working_ = startPicture_ ? CGraphUtils::CopyBitmap(startPicture_) : nullptr;

  auto text = [this](int id) { return textOf_ ? Q(textOf_(id)) : QString(); };
  auto button = [this, &text](int id, int textNumber) {
    auto* b = new QPushButton(text(textNumber), this);
    ui::Named(b, id);
    b->setAutoDefault(false);
    return b;
  };
  auto named = [](QWidget* w, int id) { return ui::Named(w, id); };
  preview_ = new Preview(this);
  sizeLine_ = static_cast<QLineEdit*>(named(new QLineEdit(this), kSizeLine));
  sizeLine_->setReadOnly(true);
  printedSize_ = static_cast<QLineEdit*>(named(new QLineEdit(this), kPrintedSize));
  printedSize_->setReadOnly(true);
  ok_ = button(kOk, engtext::IDS_OK);
  ok_->setDefault(true);
  cancel_ = button(kCancel, engtext::IDS_CANCEL);
  restore_ = button(kRestoreRatio, engtext::IDS_MOREBM_BTNRESTOREXY);
  convert_ = button(kConvert, engtext::IDS_MOREBM_BTNCONVERTBM);
  adjust_ = button(kAdjust, engtext::IDS_MOREBM_BTNREDUCE);
  save_ = button(kSave, engtext::IDSR_FILESAVE);
  stop_ = button(kStop, engtext::IDS_CANCEL);
  threshold_ = static_cast<QSlider*>(named(new QSlider(Qt::Horizontal, this), kThreshold));
  threshold_->setRange(0, 255);
  threshold_->setValue(128);
  thresholdText_ =
      static_cast<QLabel*>(named(new QLabel(text(engtext::IDS_MOREBM_TXTHRESHHOLD), this), kThresholdText));
  zero_ = static_cast<QLabel*>(named(new QLabel(QStringLiteral("0"), this), kZero));
  full_ = static_cast<QLabel*>(named(new QLabel(QStringLiteral("255"), this), kFull));
  auto* sizeLabel = named(new QLabel(text(engtext::IDS_MOREBM_EMBEDDEDSIZE), this), kSizeLabel);
  auto* printedLabel = named(new QLabel(text(engtext::IDS_MOREBM_TXFIELDSIZE), this), kPrintedLabel);
  auto* fieldGroup =
      static_cast<QGroupBox*>(named(new QGroupBox(text(engtext::IDS_MOREBM_GRPFIELD), this), kFieldGroup));
  auto* bitmapGroup =
      static_cast<QGroupBox*>(named(new QGroupBox(text(engtext::IDS_MOREBM_GRPBITMAP), this), kBitmapGroup));

  auto* fieldLayout = new QGridLayout(fieldGroup);
  fieldLayout->addWidget(printedLabel, 0, 0);
  fieldLayout->addWidget(printedSize_, 0, 1);
  fieldLayout->addWidget(restore_, 1, 0, 1, 2);
  auto* bitmapLayout = new QGridLayout(bitmapGroup);
  bitmapLayout->addWidget(sizeLabel, 0, 0);
  bitmapLayout->addWidget(sizeLine_, 0, 1, 1, 3);
  bitmapLayout->addWidget(adjust_, 1, 0, 1, 4);
  bitmapLayout->addWidget(convert_, 2, 0, 1, 4);
  bitmapLayout->addWidget(thresholdText_, 3, 0, 1, 4);
  bitmapLayout->addWidget(zero_, 4, 0);
  bitmapLayout->addWidget(threshold_, 4, 1, 1, 2);
  bitmapLayout->addWidget(full_, 4, 3);
  bitmapLayout->addWidget(save_, 5, 1);
  bitmapLayout->addWidget(stop_, 5, 2);
  auto* side = new QVBoxLayout;
  side->addWidget(fieldGroup);
  side->addWidget(bitmapGroup);
  side->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  side->addLayout(buttons);
  auto* top = new QHBoxLayout(this);
  top->addWidget(preview_, 1);
  top->addLayout(side);

  connect(ok_, &QPushButton::clicked, this, [this] { accept(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
  connect(restore_, &QPushButton::clicked, this, [this] { RestoreRatio(); });
  connect(adjust_, &QPushButton::clicked, this, [this] { AdjustToPrinted(); });
  connect(convert_, &QPushButton::clicked, this, [this] { Convert(); });
  connect(save_, &QPushButton::clicked, this, [this] { Save(); });
  connect(stop_, &QPushButton::clicked, this, [this] { Stop(); });
  connect(threshold_, &QSlider::valueChanged, this, [this](int v) { ThresholdMoved(v); });

  SetTexts();
  SetThresholdText(128);
  colour_ = morebitmap::IsColour(working_);
  setWindowTitle(windowTitle() + QStringLiteral(" - ") +
                 Q(textOf_ ? textOf_(colour_ ? engtext::IDS_COLOR : engtext::IDS_MONOCHROME) : std::u16string()));
  ShowBitmapSize();
  printed_ = label_ ? label_->ToBitmapRectangle(edited_->Record().box) : edited_->Record().box;
  ShowPrintedSize();
  UpdateFlags();
  UpdateControls();
}

CMoreBitmap::~CMoreBitmap() {
  Delete(working_);
  Delete(kept_);
  Delete(startPicture_);
  Delete(labelPicture_);
}

void CMoreBitmap::SetTexts() {
  setWindowTitle(textOf_ ? Q(textOf_(engtext::IDS_BITMAPMORE)) : QString());
  if (textOf_) designer::SetDialogItemTexts(this, kTexts, textOf_);
  thresholdBase_ = thresholdText_->text();
}

void CMoreBitmap::SetThresholdText(int value) {
  QString base = thresholdBase_;
  if (const int cut = base.indexOf(QStringLiteral(" (")); cut >= 0) base.truncate(cut);
  thresholdText_->setText(base + QStringLiteral(" (%1)").arg(value));
}

void CMoreBitmap::ShowBitmapSize() { sizeLine_->setText(Q(morebitmap::SizeLine(working_))); }

void CMoreBitmap::ShowPrintedSize() {
  printedSize_->setText(QStringLiteral("%1 x %2").arg(printed_.right - printed_.left).arg(printed_.bottom - printed_.top));
}

SIZE CMoreBitmap::PictureSize(HBITMAP picture) const {
  BITMAP bm{};
  if (!picture || GetObject(picture, sizeof bm, &bm) != int(sizeof bm)) return SIZE{0, 0};
  return SIZE{bm.bmWidth, bm.bmHeight};
}

void CMoreBitmap::UpdateFlags() {
  const SIZE printed{printed_.right - printed_.left, printed_.bottom - printed_.top};
  const SIZE picture = PictureSize(working_);
  ratioKept_ = morebitmap::RatioKept(printed, picture);
  sizeDiffers_ = morebitmap::SizeDiffers(printed, picture);
}

void CMoreBitmap::UpdateControls() {
  ok_->setEnabled(!converting_);
  cancel_->setEnabled(!converting_);
  restore_->setEnabled(!converting_ && !ratioKept_);
  for (QWidget* w : std::initializer_list<QWidget*>{save_, stop_, zero_, full_, threshold_, thresholdText_})
    w->setVisible(converting_);
  convert_->setVisible(!converting_);
  convert_->setEnabled(colour_);
  adjust_->setEnabled(!converting_ && sizeDiffers_);
}

void CMoreBitmap::Redraw(const RECT& area) {
  if (invalidate_) invalidate_(area);
}

void CMoreBitmap::SetFieldSizeFromPrinted(CFldGraphic* field) {
  POINT size{printed_.right - printed_.left, printed_.bottom - printed_.top};
  if (label_) label_->ConvertXYfromPixelToMM10(&size);
  RECT& box = field->Record().box;
  box.right = box.left + size.x;
  box.bottom = box.top + size.y;
}

void CMoreBitmap::ShowOnLabel(HBITMAP picture) {
  Redraw(labelField_->Record().box);
  labelField_->SetPicture(picture ? CGraphUtils::CopyBitmap(picture) : nullptr);
  labelField_->DeleteScrBitmap();
  labelPictureChanged_ = true;
  Redraw(labelField_->Record().box);
}

void CMoreBitmap::RestoreLabelField() {
  Redraw(labelField_->Record().box);
  labelField_->Record().box = labelBox_;
  if (labelPictureChanged_) {
    labelField_->SetPicture(labelPicture_ ? CGraphUtils::CopyBitmap(labelPicture_) : nullptr);
    labelField_->DeleteScrBitmap();
    labelPictureChanged_ = false;
  }
  Redraw(labelField_->Record().box);
}

void CMoreBitmap::RestoreRatio() {
  const SIZE picture = PictureSize(working_);
  if (picture.cx <= 0 || picture.cy <= 0) return;
  printed_ = morebitmap::FitRectToAspect(RECT{0, 0, picture.cx, picture.cy}, printed_);
  ShowPrintedSize();
  preview_->update();
  Redraw(labelField_->Record().box);
  SetFieldSizeFromPrinted(labelField_);
  labelField_->DeleteScrBitmap();
  Redraw(labelField_->Record().box);
  UpdateFlags();
  UpdateControls();
}

void CMoreBitmap::AdjustToPrinted() {
  HBITMAP stretched = morebitmap::Stretch(startPicture_, printed_.right - printed_.left, printed_.bottom - printed_.top);
  if (!stretched) {
    MessageBeep(0);
    return;
  }
  Delete(working_);
  working_ = stretched;
  ShowOnLabel(working_);
  ShowBitmapSize();
  preview_->update();
  UpdateFlags();
  UpdateControls();
}

void CMoreBitmap::Convert() {
  Delete(kept_);
  kept_ = working_;
  working_ = nullptr;
  converting_ = true;
  UpdateControls();
  HBITMAP mono = morebitmap::MakeMonochrome(kept_, threshold_->value());
  if (!mono) {
    MessageBeep(0);
    working_ = CGraphUtils::CopyBitmap(kept_);
    return;
  }
  working_ = mono;
  preview_->update();
}

void CMoreBitmap::ThresholdMoved(int value) {
  SetThresholdText(value);
  if (!converting_ || !kept_) return;
  HBITMAP mono = morebitmap::MakeMonochrome(kept_, value);
  if (!mono) {
    MessageBeep(0);
    return;
  }
  Delete(working_);
  working_ = mono;
  preview_->update();
}

void CMoreBitmap::Save() {
  Delete(kept_);
  converting_ = false;
  colour_ = false;
  ShowBitmapSize();
  UpdateFlags();
  UpdateControls();
  preview_->update();
}

void CMoreBitmap::Stop() {
  Delete(working_);
  working_ = kept_;
  kept_ = nullptr;
  converting_ = false;
  UpdateControls();
  preview_->update();
}

void CMoreBitmap::accept() {
  if (!working_ || converting_) {
    MessageBeep(0);
    return;
  }
  SetFieldSizeFromPrinted(edited_);
  RestoreLabelField();
  edited_->SetPicture(working_);  // the field owns it now
  working_ = nullptr;
  QDialog::accept();
}

void CMoreBitmap::reject() {
  if (converting_) return;  // Save or Stop first, as the disabled Cancel says
  RestoreLabelField();
  QDialog::reject();
}
