// The label size page of the label format sheet: width and height, columns and rows of a
// multi-up label, both pitches, left and top origin, the paper colour, and the layout drawn
// by the SizeView module. Every edit goes into the session's working record at once; a
// column or row change keeps the pitches at least the label size and fits the layout to
// the printable area. Refusals are shown beside the entry, never only as a beep.
#pragma once
#include <QColor>
#include <QImage>

#include <functional>
#include <memory>
#include <optional>

#include "designer/labeldialogs/FormatPage.h"
#include "platform/gdi/GdiTypes.h"

namespace plat {
class Module;
}

namespace designer {

class CPrpFormatLabelSizePage : public FormatPage {
 public:
  static constexpr int kDialogId = 1086;
  CPrpFormatLabelSizePage(LabelFormatSession& session, const DialogHost& host);
  ~CPrpFormatLabelSizePage() override;

  void Fill() override;
  std::optional<ui::Refusal> Apply() override;

  // Width, height, pitches and origin for a newly chosen printer.
  void RecalculateForPrinter();
  // The captions of width and height with the printer's limits.
  void RefreshUnitRanges();
  void ShowPitches();
  // Every entry from the working record.
  void ShowAll();
  // The unit captions 5000-5005.
  void SetUnitCaptions(const QString& unit) override;

  // The drawing as the page paints it, at that size.
  QImage Diagram(QSize size) const;
  COLORREF PaperColour() const { return paperColour_; }
  // What the colour button does with a chosen colour (black is kept as 0xFF000000, since 0
  // means white to the label).
  void TakePaperColour(const QColor& chosen);
  // The colour dialog; replaceable for tests. Nothing when cancelled.
  std::function<std::optional<QColor>(const QColor& current)> chooseColour;

 private:
  class Drawing;
  void OnLengthEdited(QLineEdit* edit, bool firstFree, const std::function<void(int)>& store);
  void OnWidth(int mm10);
  void OnCountEdited(QLineEdit* edit, bool columns);
  void FitLayout();
  void UseMaxWidth();
  void ShowLength(QLineEdit* edit, int mm10);
  void ShowLength(ui::LengthStepper* edit, int mm10);
  std::optional<int> Length(const QLineEdit* edit) const;
  void Repaint();

  QLineEdit *width_, *height_, *columns_, *rows_;
  ui::LengthStepper *horPitch_, *verPitch_, *left_, *top_;
  QLabel *widthCaption_, *heightCaption_;
  QLabel* units_[6];
  QCheckBox* details_;
  QPushButton *maxWidth_, *colour_;
  Drawing* drawing_;
  COLORREF paperColour_ = 0xFFFFFF;
  int busy_ = 0;  // a handler is rewriting its own entries
  std::unique_ptr<plat::Module> sizeView_;
  void* sizeViewContext_ = nullptr;
};

}  // namespace designer
