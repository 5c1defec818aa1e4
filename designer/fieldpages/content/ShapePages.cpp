#include "designer/fieldpages/content/ShapePages.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include <algorithm>

#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/LabelPrinter.h"
#include "designer/datadialogs/Lengths.h"
#include "designer/fieldpages/FieldEditSession.h"
#include "designer/fieldpages/PageRows.h"
#include "designer/fieldpages/content/ContentCommon.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/fields/ShapeRecord.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/LabelDriver.h"
#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "ui/sheet/ControlIds.h"
#include "ui/widgets/EditFieldName.h"
#include "ui/widgets/LengthStepper.h"
#include "ui/widgets/SwatchButton.h"

namespace designer {
namespace {

using ui::Named;

using shapeprop::kCircleFill;

constexpr PageRow kLineRows[] = {{.control = 2807,
                                  .caption = engtext::IDS_SHAPE_INVERTAREA,
                                  .kind = ControlKind::Check,
                                  .property = shapeprop::kLineInvertArea}};
constexpr PageRow kCircleRows[] = {
    {.control = 8389, .caption = engtext::IDS_SHAPE_FILLEDCIRCLE, .kind = ControlKind::Check, .property = kCircleFill}};

constexpr ShapePageKind kKinds[] = {
    {.kind = ShapeKind::Line,
     .dialogId = 356,
     .tabTitle = engtext::IDSR_LINE,
     .fallbackTitle = "Line",
     .first = 8292,
     .second = 8293,
     .thickness = 0,
     .pattern = 8294,
     .patternCaption = 8302,
     .patternGroup = 8303,
     .swatch = 8296,
     .swatchCaption = 8301,
     .fill = 0,
     .fillCaption = 0,
     .thicknessProperty = shapeprop::kLineThickness,
     .patternProperty = shapeprop::kLineLineType,
     .rows = kLineRows},
    {.kind = ShapeKind::Rectangle,
     .dialogId = 358,
     .tabTitle = engtext::IDSR_RECTANGLE,
     .fallbackTitle = "Rectangle",
     .first = 8331,
     .second = 8333,
     .thickness = 8335,
     .pattern = 8337,
     .patternCaption = 8344,
     .patternGroup = 0,
     .swatch = 8330,
     .swatchCaption = 8339,
     .fill = 0,
     .fillCaption = 0,
     .thicknessProperty = shapeprop::kRectThickness,
     .patternProperty = shapeprop::kRectLineType,
     .rows = {}},
    {.kind = ShapeKind::Circle,
     .dialogId = 359,
     .tabTitle = engtext::IDSR_CIRCLE,
     .fallbackTitle = "Circle",
     .first = 8372,
     .second = 8374,
     .thickness = 8376,
     .pattern = 8378,
     .patternCaption = 8385,
     .patternGroup = 0,
     .swatch = 8370,
     .swatchCaption = 8386,
     .fill = 8371,
     .fillCaption = 8388,
     .thicknessProperty = shapeprop::kCircleThickness,
     .patternProperty = shapeprop::kCircleLineType,
     .rows = kCircleRows},
};

// The printer's largest line width (sub-code 52, in dots) in tenths of a millimetre.
int PrinterLargestLineWidth(CLabel& label) {
  const int dots = LabelPrinter(label).MaxLineWidth();
  ILabelDriver* driver = label.GetDriver();
  if (dots <= 0 || !driver) return 0;
  const RECT in{0, 0, dots, dots};
  RECT out{};
  driver->PrinterToActual(&in, &out);
  return std::max<int>(0, out.right - out.left);
}

}  // namespace

const ShapePageKind& ShapeKindOf(ShapeKind kind) {
  for (const ShapePageKind& k : kKinds)
    if (k.kind == kind) return k;
  return kKinds[0];
}

CPrpFldShapePage::CPrpFldShapePage(ShapeKind kind, FieldEditSession& session, const DialogHost& host)
    : OvnPage(ShapeKindOf(kind).dialogId, ui::ApplyWhen::Always),
      k_(ShapeKindOf(kind)),
      session_(session),
      host_(host) {
  auto* grid = new QGridLayout(this);
  int row = AddNameRows(grid, this, host_, nullptr, 2);
  const bool line = kind == ShapeKind::Line;
  auto lengthRow = [&](int id, const char* caption, int unitId, QLabel*& captionOut) {
    captionOut = new QLabel(caption, this);
    captionOut->setObjectName(ui::ControlName(id) + "caption");
    auto* box = Named(new ui::LengthStepper(this), id);
    box->SetFloor(0);  // the down arrow stops at 0
    grid->addWidget(captionOut, row, 0);
    grid->addWidget(box, row, 1);
    grid->addWidget(Named(new QLabel(UnitCaption(host), this), unitId), row++, 2);
    return box;
  };
  first_ = lengthRow(k_.first, "Width", 5000, firstCaption_);
  second_ = lengthRow(k_.second, line ? "Length" : "Height", 5001, secondCaption_);
  if (k_.thickness) thickness_ = lengthRow(k_.thickness, "Line thickness", 5002, thicknessCaption_);
  for (ui::LengthStepper* box : {first_, second_, thickness_})
    if (box) box->SetDecimals(host.IsMetric() ? 1 : 2);

  patternGroup_ = new QGroupBox(line ? host.QText(engtext::IDS_LINEPROPERTIES) : QString(), this);
  if (k_.patternGroup) Named(patternGroup_, k_.patternGroup);
  auto* patternRow = new QGridLayout(patternGroup_);
  patternCaption_ = Named(new QLabel(host.QText(engtext::IDS_LINETYPE), patternGroup_), k_.patternCaption);
  pattern_ = Named(new IntStepper(patternGroup_), k_.pattern);
  patternRow->addWidget(patternCaption_, 0, 0);
  patternRow->addWidget(pattern_, 0, 1);
  grid->addWidget(patternGroup_, row++, 0, 1, 3);

  swatchCaption_ = Named(new QLabel(host_.QText(engtext::IDS_COLOR), this), k_.swatchCaption);
  swatch_ = Named(new ui::SwatchButton(this), k_.swatch);
  grid->addWidget(swatchCaption_, row, 0);
  grid->addWidget(swatch_, row++, 1);
  connect(swatch_, &QPushButton::clicked, this, [this] { ChooseColour(false); });
  if (k_.fill) {
    fillCaption_ = Named(new QLabel(host_.QText(engtext::IDS_FILLCOLOR), this), k_.fillCaption);
    fill_ = Named(new ui::SwatchButton(this), k_.fill);
    grid->addWidget(fillCaption_, row, 0);
    grid->addWidget(fill_, row++, 1);
    connect(fill_, &QPushButton::clicked, this, [this] { ChooseColour(true); });
  }
  if (!k_.rows.empty()) {
    option_ = static_cast<QCheckBox*>(BuildRow(this, k_.rows.front(), host_));
    grid->addWidget(option_, row++, 0, 1, 3);
    // rule: the fill colour shows while the circle is filled
    if (kind == ShapeKind::Circle)
      connect(option_, &QCheckBox::toggled, this, [this](bool on) {
        SetPropertyNumber(session_.Copy(), kCircleFill, on);
        ColourRefresh();
      });
  }
  grid->setRowStretch(row, 1);
}

void CPrpFldShapePage::Fill() {
  CField& shape = session_.Copy();
  CLabel& label = session_.Label();
  const LabelPrinter printer(label);
  patterns_ = printer.LinePatterns();
  const RECT& box = shape.Record().box;
  const int width = box.right - box.left, height = box.bottom - box.top;
  const int thickness = PropertyNumber(shape, k_.thicknessProperty);
  if (k_.kind == ShapeKind::Line) {
    ShowLength(first_, thickness);
    const int turn = shape.Record().rotation;
    if (turn == 1 || turn == 3)
      ShowLength(second_, height);
    else if (turn == 0 || turn == 2)
      ShowLength(second_, width);
    else
      second_->lineEdit()->clear();
    invertOffered_ = (static_cast<std::uint32_t>(printer.Capabilities2()) & prncap::k2XorLines) != 0;
    option_->setVisible(invertOffered_);
  } else {
    largestWidth_ = PrinterLargestLineWidth(label);
    if (largestWidth_ > 0 && thickness > largestWidth_) SetPropertyNumber(shape, k_.thicknessProperty, largestWidth_);
    ShowLength(first_, width);
    ShowLength(second_, height);
    ShowLength(thickness_, PropertyNumber(shape, k_.thicknessProperty));
  }
  FillRows(*this, k_.rows, shape);
  // rule: the line offers its area inverted only where the printer inverts
  if (option_ && k_.kind == ShapeKind::Line && !invertOffered_) option_->setChecked(false);
  const bool patterns = patterns_ >= 2;
  pattern_->SetValue(patterns ? PropertyNumber(shape, k_.patternProperty) : 0);
  pattern_->setVisible(patterns);
  patternCaption_->setVisible(patterns);
  patternGroup_->setVisible(patterns);
  ColourRefresh();
}

void CPrpFldShapePage::showEvent(QShowEvent* event) {
  OvnPage::showEvent(event);
  ColourRefresh();
}

void CPrpFldShapePage::ColourRefresh() {
  CField& shape = session_.Copy();
  coloursShown_ = FieldPalette(session_, shape.IsBitmapColors() ? 1 : 0).size() > 1;
  swatch_->setVisible(coloursShown_);
  swatchCaption_->setVisible(coloursShown_);
  if (fill_) {
    const bool fillShown = coloursShown_ && PropertyNumber(shape, kCircleFill) != 0;
    fill_->setVisible(fillShown);
    fillCaption_->setVisible(fillShown);
  }
  if (!shape.CanFieldHaveColorValueAsRGB()) shape.Record().colorMarker = 0;
  PaintSwatches();
}

void CPrpFldShapePage::PaintSwatches() {
  CField& shape = session_.Copy();
  swatch_->SetFill(IndexColour(shape, shape.GetPrinterHeadNumber(), false));
  if (fill_) fill_->SetFill(IndexColour(shape, shape.GetPrinterHeadNumberBK(), true));
}

void CPrpFldShapePage::ChooseColour(bool fill) {
  CField& shape = session_.Copy();
  const int current = fill ? shape.GetPrinterHeadNumberBK() : shape.GetPrinterHeadNumber();
  const int chosen = ChooseColourIndex(this, shape, current, fill, host_);
  if (chosen < 0) return;
  if (fill)
    shape.SetPrinterHeadNumberBK(BYTE(chosen));
  else
    shape.SetPrinterHeadNumber(BYTE(chosen));
  PaintSwatches();
}

void CPrpFldShapePage::ShowLength(ui::LengthStepper* box, int mm10) {
  SetStepperLength(*box, mm10, host_.IsMetric());
  shown_[box] = {box->text(), mm10};
}

std::optional<int> CPrpFldShapePage::ReadLength(ui::LengthStepper* box, const QLabel* caption, QString& why) const {
  const auto kept = shown_.find(box);
  if (kept != shown_.end() && kept->second.first == box->text()) return kept->second.second;
  const std::optional<int> value = StepperLength(*box, host_.IsMetric());
  if (!value) why = host_.QText(engtext::IDS_INPUTFORMATWRONG) + ": " + caption->text() + " \"" + box->text() + "\"";
  return value;
}

std::optional<ui::Refusal> CPrpFldShapePage::ReadPattern(int& pattern) const {
  if (patterns_ < 2) {
    pattern = 0;
    return std::nullopt;
  }
  const std::optional<int> typed = pattern_->Value();
  if (!typed || *typed < 0)
    return ui::Refusal{
        host_.QText(engtext::IDS_INPUTFORMATWRONG) + ": " + patternCaption_->text() + " \"" + pattern_->text() + "\"",
        pattern_};
  pattern = *typed >= patterns_ ? std::max(0, patterns_ - 1) : *typed;
  return std::nullopt;
}

std::optional<ui::Refusal> CPrpFldShapePage::Apply() {
  CField& shape = session_.Copy();
  ColourRefresh();
  LabelPrinter(session_.Label()).SelectColour(shape.GetPrinterHeadNumber());
  // everything is read before anything is stored: a refused entry changes nothing
  QString why;
  ui::LengthStepper* thicknessBox = thickness_ ? thickness_ : first_;
  const QLabel* thicknessCaption = thickness_ ? thicknessCaption_ : firstCaption_;
  std::optional<int> thickness = ReadLength(thicknessBox, thicknessCaption, why);
  if (!thickness) return ui::Refusal{why, thicknessBox};
  // a line of no thickness prints nothing: refused rather than made 20 mm thick (tested
  // after the emptiness, so that not even the optimiser compares an empty optional's value)
  if (*thickness <= 0) {
    why = host_.QText(engtext::IDS_INPUTFORMATWRONG) + ": " + thicknessCaption->text() + " \"" + thicknessBox->text() +
          "\"";
    return ui::Refusal{why, thicknessBox};
  }
  const std::optional<int> first = k_.kind == ShapeKind::Line ? thickness : ReadLength(first_, firstCaption_, why);
  if (!first) return ui::Refusal{why, first_};
  const std::optional<int> second = ReadLength(second_, secondCaption_, why);
  if (!second) return ui::Refusal{why, second_};
  int pattern = 0;
  if (auto refused = ReadPattern(pattern)) return refused;

  RECT& box = shape.Record().box;
  int width = *first, height = *second;
  int stored = *thickness;
  if (k_.kind == ShapeKind::Line) {
    const int turn = shape.Record().rotation;
    // along the line the length, across it the thickness
    if (turn == 1 || turn == 3) {
      width = *thickness;
      height = *second;
    } else {
      width = *second;
      height = *thickness;
    }
  } else {
    stored = std::min({stored, width, height});
    if (largestWidth_ > 0) stored = std::min(stored, largestWidth_);
  }
  ApplyRows(*this, k_.rows, shape);
  if (k_.kind == ShapeKind::Line && !invertOffered_) SetPropertyNumber(shape, shapeprop::kLineInvertArea, 0);
  SetPropertyNumber(shape, k_.patternProperty, pattern);
  SetPropertyNumber(shape, k_.thicknessProperty, std::clamp(stored, 0, 0xFFFF));
  // the box keeps its left and top
  box.right = box.left + width;
  box.bottom = box.top + height;
  return std::nullopt;
}

}  // namespace designer
