// The picture commands on the whole image: its size shown, its colours inverted, and the
// image cleared to white. The selection's pixel copy follows the image, and the logo counts
// as changed afterwards, so a close still asks about it.
#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <utility>

#include "logoeditor/EditorTexts.h"
#include "logoeditor/Guarded.h"
#include "logoeditor/LogoView.h"

namespace logo {

namespace {
constexpr int kWhiteEntry = 0x00FFFFFF;

// The size dialog: the logo's width as the caller asked it (not the rounded buffer width)
// and its height, read-only.
std::unique_ptr<QDialog> MakeAttributesDialog(QWidget* parent) {
  auto dialog = std::make_unique<QDialog>(parent);
  auto* form = new QFormLayout(dialog.get());
  for (const char* field : {"width", "height"}) {
    auto* edit = new QLineEdit(dialog.get());
    edit->setObjectName(field);
    edit->setEnabled(false);
    form->addRow(EditorText(field == std::string_view("width") ? "IDS_ATTRIBUTES_WIDTH" : "IDS_ATTRIBUTES_HEIGHT"),
                 edit);
  }
  form->addRow(new QLabel(EditorText("IDS_ATTRIBUTES_PIXELS"), dialog.get()));
  return dialog;
}
}  // namespace

void LogoView::OnPictureAttributies() {
  Guarded(state_.log, "OnPictureAttributies failed\n", [&] {
    if (!attributes_) attributes_ = MakeAttributesDialog(this);
    attributes_->findChild<QLineEdit*>("width")->setText(QString::number(model_.LogoWidth()));
    attributes_->findChild<QLineEdit*>("height")->setText(QString::number(model_.Height()));
    attributes_->show();
    attributes_->setWindowTitle(EditorText("IDS_ATTRIBUTES_CAPTION"));
  });
}

void LogoView::OnPictureInvertcolors() {
  Guarded(state_.log, "OnPictureInvertColors failed\n", [&] {
    // every byte of both buffers, the fourth of each colour pixel included
    for (auto* buf : {&model_.Work(), &model_.Image()})
      for (std::uint8_t& b : *buf) b = std::uint8_t(~b);
    if (model_.BlackWhite()) {
      for (int& v : model_.regionBW) v = v == 0 ? 1 : 0;
    } else {
      for (int& v : model_.regionColour) v = ~v & kWhiteEntry;
    }
    model_.modified = true;
    ShowWork();
  });
}

void LogoView::OnPictureClearimage() {
  Guarded(state_.log, "OnPictureClearImage failed\n", [&] {
    for (auto* buf : {&model_.Work(), &model_.Image()}) std::fill(buf->begin(), buf->end(), std::uint8_t(0xFF));
    if (model_.BlackWhite()) {
      std::fill(model_.regionBW.begin(), model_.regionBW.end(), 1);
    } else {
      std::fill(model_.regionColour.begin(), model_.regionColour.end(), kWhiteEntry);
      drag_.selection = RECT{};
    }
    model_.modified = true;
    drag_.marquee = false;
    model_.LoadLogoBitmap(std::as_const(model_).Image());
    RedrawView();
  });
}

}  // namespace logo
