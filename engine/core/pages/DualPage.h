// Two-sided labels: while both pages are shown, the label is one wide label holding the
// front page, a gap of 10 mm and the back page; the back-side fields move with the back
// page. Every label owns one.
#pragma once
#include <cstdint>

class IPageLabel;

constexpr std::uint32_t kLabelPropDoubleSided = 0x04;
constexpr std::uint32_t kLabelPropViewFrontSide = 0x08;
constexpr std::uint32_t kLabelPropViewBackSide = 0x10;
constexpr int kTwoPageGap = 100;  // tenths of a millimetre between the pages

class CDualPage {
 public:
  explicit CDualPage(IPageLabel* label) : label_(label) {}
  virtual ~CDualPage() = default;
  CDualPage(const CDualPage&) = delete;
  CDualPage& operator=(const CDualPage&) = delete;

  // Widens the label for the view of both pages; nothing unless both are shown and the
  // label is not widened yet.
  void ExpandTwoSidedLabel();
  // Undoes the widening; nothing unless both pages are shown and the label is widened.
  void ShrinkTwoSidedLabel();
  // The width of one page.
  int GetPhysicalLabelWidth() const;
  int bAreThereTwoLabelsOnScreen() const;
  // Selects the field's page in the driver: 1 for a back-side field of a two-sided label.
  void SelectFrontOrBackPage(int fieldOnBackSide);
  int IsExpanded() const { return expanded_; }

 private:
  IPageLabel* label_;
  std::int32_t expanded_ = 0;
};
