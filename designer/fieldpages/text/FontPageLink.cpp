#include "designer/fieldpages/text/FontPageLink.h"

#include <QComboBox>
#include <QLineEdit>

#include "designer/fieldpages/font/FontPage.h"
#include "designer/shell/WindowUtils.h"
#include "ui/sheet/ControlIds.h"

namespace designer {
namespace {

QString EntryText(QWidget* entry) {
  if (auto* line = qobject_cast<QLineEdit*>(entry)) return line->text();
  if (auto* combo = qobject_cast<QComboBox*>(entry)) return combo->currentText();
  return {};
}

bool Reads(const QString& text) {
  bool ok = false;
  QString t = text.trimmed();
  t.replace(',', '.');
  t.toDouble(&ok);
  return ok;
}

class Link : public ITextFontPage {
 public:
  explicit Link(CDlgXFont& page) : page_(page) {}

  std::optional<ui::Refusal> WriteBackFont() override {
    // the entries the page shows must read before anything is written
    for (int id : {fontctl::kWidth, fontctl::kHeight, fontctl::kSpacing}) {
      QWidget* entry = ui::Control(&page_, id);
      if (!entry || !entry->isVisibleTo(&page_) || !entry->isEnabled()) continue;
      const QString text = EntryText(entry);
      if (!Reads(text)) return ui::Refusal{QStringLiteral("Input format wrong: \"%1\"").arg(text), entry};
    }
    page_.Commit();
    return std::nullopt;
  }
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
