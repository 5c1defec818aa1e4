// The pages of the three shape fields, one design with a table of each kind's controls:
// the shape's two sizes in display units, the line thickness (limited to the printer's
// largest line width), the line pattern when the printer offers several, the colour, and
// the kind's own option ("Invert Area" under a line, "Filled circle" with its fill colour).
#pragma once
#include <QString>

#include <map>
#include <span>
#include <utility>

#include "designer/fieldpages/PageRows.h"
#include "ui/sheet/OvnPage.h"

class QCheckBox;
class QLabel;
class QGroupBox;

namespace ui {
class LengthStepper;
class SwatchButton;
}  // namespace ui

namespace designer {

class DialogHost;
class FieldEditSession;
class IntStepper;

enum class ShapeKind { Line, Rectangle, Circle };

// The controls and texts of one kind.
struct ShapePageKind {
  ShapeKind kind;
  int dialogId;
  int tabTitle;  // text number
  const char* fallbackTitle;
  int first, second;  // size edits (the line's first is its thickness)
  int thickness;      // 0: none (the line)
  int pattern, patternCaption, patternGroup;
  int swatch, swatchCaption;
  int fill, fillCaption;  // 0: none
  int thicknessProperty, patternProperty;
  // The kind's own option ("Invert Area" / "Filled circle") as its row, the box built by
  // the page with the row's caption; empty: none.
  std::span<const PageRow> rows;
};
const ShapePageKind& ShapeKindOf(ShapeKind kind);

class CPrpFldShapePage : public ui::OvnPage {
 public:
  CPrpFldShapePage(ShapeKind kind, FieldEditSession& session, const DialogHost& host);

  void Fill() override;
  std::optional<ui::Refusal> Apply() override;
  // The colours and their visibility as the printer and the field's flags have them.
  void ColourRefresh();
  int LinePatterns() const { return patterns_; }
  int LargestLineWidth() const { return largestWidth_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ChooseColour(bool fill);
  void PaintSwatches();
  void ShowLength(ui::LengthStepper* box, int mm10);
  std::optional<int> ReadLength(ui::LengthStepper* box, const QLabel* caption, QString& why) const;
  std::optional<ui::Refusal> ReadPattern(int& pattern) const;

  const ShapePageKind& k_;
  FieldEditSession& session_;
  const DialogHost& host_;
  int patterns_ = 0;
  int largestWidth_ = 0;  // tenths of a millimetre; 0: no limit
  bool invertOffered_ = false;
  bool coloursShown_ = false;
  ui::LengthStepper *first_, *second_, *thickness_ = nullptr;
  QLabel *firstCaption_, *secondCaption_, *thicknessCaption_ = nullptr;
  IntStepper* pattern_;
  QLabel* patternCaption_;
  QGroupBox* patternGroup_;
  ui::SwatchButton* swatch_;
  QLabel* swatchCaption_;
  ui::SwatchButton* fill_ = nullptr;
  QLabel* fillCaption_ = nullptr;
  QCheckBox* option_ = nullptr;
  // The lengths as shown: a text left as it was keeps its exact length, which hundredths
  // of an inch cannot always express.
  std::map<const ui::LengthStepper*, std::pair<QString, int>> shown_;
};

class CPrpFldLinePage : public CPrpFldShapePage {
 public:
  CPrpFldLinePage(FieldEditSession& s, const DialogHost& h) : CPrpFldShapePage(ShapeKind::Line, s, h) {}
};
class CPrpFldRectPage : public CPrpFldShapePage {
 public:
  CPrpFldRectPage(FieldEditSession& s, const DialogHost& h) : CPrpFldShapePage(ShapeKind::Rectangle, s, h) {}
};
class CPrpFldCirclePage : public CPrpFldShapePage {
 public:
  CPrpFldCirclePage(FieldEditSession& s, const DialogHost& h) : CPrpFldShapePage(ShapeKind::Circle, s, h) {}
};

}  // namespace designer
