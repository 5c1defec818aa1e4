#include "designer/fieldpages/text/FontPageLink.h"

#include <QComboBox>

#include "designer/fieldpages/font/FontPage.h"
#include "designer/shell/WindowUtils.h"
#include "ui/sheet/ControlIds.h"

namespace designer {
namespace {

class Link : public ITextFontPage {
 public:
  explicit Link(CDlgXFont& page) : page_(page) {}

  std::optional<ui::Refusal> WriteBackFont() override { return page_.Commit(); }
  std::optional<int> PointSize() const override {
    auto* points = ui::Control<QComboBox>(&page_, fontctl::kPoints);
    if (!points) return std::nullopt;
    return GetComboNumber(points);
  }
  int VerticalAlignment() const override { return page_.FitFlags() & 3; }
  bool AutoAdjust() const override { return (page_.FitFlags() & 4) != 0; }
  bool FieldHeightForMax() const override { return (page_.FitFlags() & 8) != 0; }
  int LargestFont() const override { return page_.MaxFont(); }
  void SetFit(int fitFlags, int largestFont) override {
    page_.SetFitSettings(std::uint8_t(fitFlags), std::uint8_t(largestFont));
  }
  bool UsesPrinterFonts() const override { return page_.PrinterFontMode(); }
  void Refresh() override { page_.DataTypeChanged(); }

 private:
  CDlgXFont& page_;
};

}  // namespace

std::unique_ptr<ITextFontPage> LinkFontPage(CDlgXFont& page) { return std::make_unique<Link>(page); }

}  // namespace designer
