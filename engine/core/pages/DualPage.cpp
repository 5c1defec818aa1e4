/*
 * Switches a two-sided label between one page and both pages side by side by changing its width
 * and moving the back-side fields, with expanded_ keeping either step from being applied twice.
 */
#include "engine/core/pages/DualPage.h"

#include "engine/core/labelif/IPageLabel.h"

namespace {
constexpr std::uint32_t kBothPages = kLabelPropDoubleSided | kLabelPropViewFrontSide | kLabelPropViewBackSide;
}  // namespace

int CDualPage::bAreThereTwoLabelsOnScreen() const {
  return (label_->PageLabelFlags() & kBothPages) == kBothPages ? 1 : 0;
}

void CDualPage::ExpandTwoSidedLabel() {
  if (!bAreThereTwoLabelsOnScreen() || expanded_) return;
  // A width of 500 gives an offset of 600 and a total of 1100, that is page, gap and page.
  const int offset = label_->PageLabelWidth() + kTwoPageGap;
  label_->PageOffset() = offset;
  label_->SetPageLabelWidth(static_cast<std::uint16_t>(label_->PageLabelWidth() + offset));
  label_->MoveBackSideFields(offset);
  label_->UpdateLabelRect();
  expanded_ = 1;
}

void CDualPage::ShrinkTwoSidedLabel() {
  if (!bAreThereTwoLabelsOnScreen() || !expanded_) return;
  // Reverses the widening: (1100 - 100) / 2 = 500, and the fields move back by the stored offset.
  label_->SetPageLabelWidth((label_->PageLabelWidth() - kTwoPageGap) / 2);
  label_->MoveBackSideFields(-label_->PageOffset());
  label_->UpdateLabelRect();
  expanded_ = 0;
}

int CDualPage::GetPhysicalLabelWidth() const {
  const int width = label_->PageLabelWidth();
  if ((label_->PageLabelFlags() & kLabelPropDoubleSided) && expanded_) return (width - kTwoPageGap) / 2;
  return width;
}

void CDualPage::SelectFrontOrBackPage(int fieldOnBackSide) {
  const int back = (label_->PageLabelFlags() & kLabelPropDoubleSided) && fieldOnBackSide ? 1 : 0;
  label_->SelectPrinterPageSide(back);
}
