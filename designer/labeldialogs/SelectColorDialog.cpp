#include "designer/labeldialogs/SelectColorDialog.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/DialogTexts.h"
#include "designer/datadialogs/LabelPrinter.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/Label.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/OvnSheet.h"
#include "ui/widgets/ColorButtons.h"

namespace designer {
namespace {
constexpr tagDIALOGTEXT kSelectColorDialogTexts[] = {
    {1045, engtext::IDS_SELECTCOLOR}, {ui::kIdOk, engtext::IDS_OK}, {ui::kIdCancel, engtext::IDS_CANCEL}, {0, 0}};
constexpr int kPlaceholderWidth = 16 * 14 + 119, kPlaceholderHeight = 16 * 10 + 119;

QColor FromColorRef(COLORREF c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
COLORREF ToColorRef(const QColor& c) {
  return static_cast<COLORREF>(c.red() | (c.green() << 8) | (c.blue() << 16));
}
}  // namespace

CDlgSelectColor::CDlgSelectColor(QWidget* parent, CField& field, int currentIndex, bool background, const DialogHost& host)
    : QDialog(parent), field_(field), current_(currentIndex), background_(background), host_(host) {
  setWindowTitle(host.QText(engtext::IDS_COLOR));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ui::Named(new QLabel(host_.QText(engtext::IDS_SELECTCOLOR), this), 1045));
  placeholder_ = ui::Named(new QWidget(this), 8351);
  placeholder_->setFixedSize(kPlaceholderWidth, kPlaceholderHeight);
  layout->addWidget(placeholder_);
  layout->addWidget(ui::OkCancelButtons(this));
  SetDialogItemTexts(this, kSelectColorDialogTexts, host);
  InstallDialogHelp(this, kDialogId, host);
}

void CDlgSelectColor::BuildSwatches() {
  const LabelPrinter printer(*field_.GetLabel());
  printer.SetColourContext(field_.IsBitmapColors() ? 1 : 0);
  swatches_ = new ui::CColorButtons(placeholder_);
  swatches_->setObjectName(ui::ControlName(8350));
  for (const Rgb& c : printer.Palette()) swatches_->colors.insert(swatches_->colors.end(), {c.red, c.green, c.blue});
  swatches_->selected = current_ >= 0 && current_ < swatches_->Count() ? current_ : -1;
  swatches_->swatchWidth = (kPlaceholderWidth - 119) / 16;
  swatches_->swatchHeight = (kPlaceholderHeight - 119) / 16;
  swatches_->setGeometry(placeholder_->rect());
  swatches_->onConfirm = [this](int) { accept(); };
  swatches_->show();
  if (auto* ok = ui::Control<QPushButton>(this, ui::kIdOk)) ok->setFocus();
}

void CDlgSelectColor::accept() {
  chosen_ = swatches_ ? swatches_->selected : -1;
  QDialog::accept();
}

int CDlgSelectColor::SelectColor(const std::function<int(QDialog&)>& run) {
  auto modal = [&run](QDialog& d) { return run ? run(d) : d.exec(); };
  if (!field_.CanFieldHaveColorValueAsRGB()) {
    BuildSwatches();
    return modal(*this) == QDialog::Accepted ? chosen_ : -1;
  }
  QColorDialog dialog(FromColorRef(field_.GetRGBcolor(background_ ? 1 : 0)), parentWidget());
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  // the session's custom colours go in and come back out; the toolkit's own store is
  // left white, so nothing of them outlives the session
  auto& custom = DialogHost::CustomColours();
  for (int i = 0; i < 16; ++i) QColorDialog::setCustomColor(i, custom[static_cast<std::size_t>(i)]);
  const int result = modal(dialog);
  for (int i = 0; i < 16; ++i) {
    custom[static_cast<std::size_t>(i)] = QColorDialog::customColor(i);
    QColorDialog::setCustomColor(i, Qt::white);
  }
  if (result != QDialog::Accepted) return -1;
  field_.SetRGBcolor(ToColorRef(dialog.selectedColor()), background_ ? 1 : 0);
  field_.Record().colorMarker = CField::kRgbColorMarker;
  return 0;
}

}  // namespace designer
