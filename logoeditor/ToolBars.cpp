/*
 * Builds the frame's tool bars and swaps them when a tool command arrives. OnMsgFromToolView makes
 * the new tool current, removes the bars it has no use for, adds its own and finishes work the
 * previous tool left open, such as a framed text box. AddBar and Remove share the bars_ table,
 * where a null slot means that the bar does not exist. The flag noLineStyle_ must be set before
 * AddBar builds the line bar, because it decides whether that bar gets a style list. Changes made
 * in the text bars run through FormatChanged into an open text box.
 */
#include "logoeditor/ToolBars.h"

#include <QAction>
#include <QStyle>
#include <QToolBar>

#include "logoeditor/BarLists.h"
#include "logoeditor/BarStyle.h"
#include "logoeditor/ColourPickers.h"
#include "logoeditor/EditorTexts.h"
#include "logoeditor/EditorTools.h"
#include "logoeditor/Guarded.h"
#include "logoeditor/LogoFrame.h"
#include "logoeditor/LogoView.h"

namespace logo {

namespace {
struct BarRow {
  const char* name;   // the bar's object name
  const char* title;  // its text key
};
// Indexed by the ToolBar value, so the rows must keep the order of that enum: kBars[kBarLine] is
// the third row, "LineBar".
constexpr BarRow kBars[kBarCount] = {
    {"FormatBar", "IDS_BAR_FORMAT"},       {"FormatColorBar", "IDS_BAR_FORMAT_COLOR"},
    {"LineBar", "IDS_BAR_LINE"},           {"LineColorBar", "IDS_BAR_LINE_COLOR"},
    {"ShapesBar", "IDS_BAR_SHAPES"},       {"EdgeColorBar", "IDS_BAR_EDGE_COLOR"},
    {"BrushColorBar", "IDS_BAR_BRUSH_COLOR"},
};
constexpr int kEraserTick = 10;  // ms

// The frame is the bar's Qt parent, so a bar that nobody deletes earlier goes away with the frame.
QToolBar* NewBar(QMainWindow& frame, const char* name, const QString& title) {
  auto* bar = new QToolBar(title, &frame);
  bar->setObjectName(name);
  // the line bar with its wide style list docks only at the top
  if (QLatin1String(name) == QLatin1String("LineBar")) bar->setAllowedAreas(Qt::TopToolBarArea);
  bar->setIconSize(QSize(16, 16));
  frame.addToolBar(Qt::TopToolBarArea, bar);
  return bar;
}
}  // namespace

// The frame passed in must really be a LogoFrame, as the static_cast below does not check it. A
// command for which the frame has no action simply gets no button.
CommandBars::CommandBars(EditorState& state, QMainWindow& frame, LogoView& view, EditorTools& tools,
                         FrameSeam::TextSwitches& textStyles)
    : state_(state), frame_(frame), view_(view), tools_(tools), textStyles_(textStyles) {
  standard_ = NewBar(frame_, "StandardBar", EditorText("IDS_BAR_STANDARD"));
  standard_->setIconSize(QSize(25, 25));
  auto& logoFrame = static_cast<LogoFrame&>(frame_);
  const struct {
    int command;
    QStyle::StandardPixmap icon;
  } buttons[] = {{kCmdFileNew, QStyle::SP_FileIcon},
                 {kCmdFileOpen, QStyle::SP_DialogOpenButton},
                 {kCmdFileSave, QStyle::SP_DialogSaveButton}};
  for (const auto& b : buttons) {
    if (QAction* a = logoFrame.Action(b.command)) {
      a->setIcon(frame_.style()->standardIcon(b.icon));
      standard_->addAction(a);
    }
  }
  zoom_ = NewBar(frame_, "ZoomBar", EditorText("IDS_BAR_ZOOM"));
  zoomCombo_ = new ZoomCombo(state_, zoom_);
  zoom_->addWidget(zoomCombo_);
  BarStyle::Apply(standard_);
}

// The timer was started on the view and would go on ticking there without this owner. The Standard
// and Zoom bars are left to the frame, their parent.
CommandBars::~CommandBars() {
  StopTimer();
  RemoveAllBars();
}

// Gives back the existing bar untouched or builds and shows a new one. A caller that wants
// different contents must therefore remove the bar first, as the tool switches do with the line
// bar.
QToolBar* CommandBars::AddBar(ToolBar which) {
  // A reference into bars_, so the assignment below also registers the new bar.
  QToolBar*& slot = bars_[std::size_t(which)];
  if (slot) return slot;
  const BarRow& row = kBars[which];
  slot = NewBar(frame_, row.name, EditorText(row.title));
  QToolBar* bar = slot;
  switch (which) {
    case kBarFormat: {
      bar->addWidget(new TextFontCombo(state_, bar));
      bar->addWidget(new TextSizeCombo(state_, bar));
      bar->addSeparator();
      const struct {
        const char* name;
        const char* text;
        bool FrameSeam::TextSwitches::*on;
      } switches[] = {{"Bold", "IDS_FORMAT_BOLD", &FrameSeam::TextSwitches::bold},
                      {"Italic", "IDS_FORMAT_ITALIC", &FrameSeam::TextSwitches::italic},
                      {"Underline", "IDS_FORMAT_UNDERLINE", &FrameSeam::TextSwitches::underline}};
      for (const auto& s : switches) {
        QAction* a = bar->addAction(EditorText(s.text));
        a->setObjectName(s.name);
        a->setCheckable(true);
        // Set before the connection is made, so that restoring the stored switch does not count as
        // a format change.
        a->setChecked(textStyles_.*s.on);
        // The member pointer is captured by value because the switches array is gone when the user
        // clicks. With bar as context object, the connection ends when the bar is deleted.
        QObject::connect(a, &QAction::toggled, bar, [this, on = s.on](bool checked) {
          textStyles_.*on = checked;
          FormatChanged();
        });
      }
      // QComboBox emits activated for a choice by the user, not for an index set by code, so
      // filling the lists does not reformat the text.
      for (auto* box : bar->findChildren<QComboBox*>())
        QObject::connect(box, &QComboBox::activated, bar, [this] { FormatChanged(); });
      break;
    }
    case kBarFormatColor: {
      auto* text = new EditorColourPicker(state_, PickerKind::kText, bar);
      auto* back = new EditorColourPicker(state_, PickerKind::kTextBack, bar);
      bar->addWidget(text);
      bar->addWidget(back);
      for (EditorColourPicker* p : {text, back}) {
        p->onChosen = [this, p](unsigned) {
          p->GetColor();
          FormatChanged();
        };
      }
      // While the text bars are up, LineColorControl() hands out the text colour picker; the
      // background picker is not registered as the fill control.
      lineColorControl_ = text;
      break;
    }
    case kBarLine:
      if (!noLineStyle_) bar->addWidget(new StyleCombo(state_, false, bar));
      // The flag holds for one build. The brush and eraser set it just before their AddBar, and
      // the next line bar has its style list again.
      noLineStyle_ = false;
      bar->addWidget(new ThicknessCombo(state_, false, bar));
      break;
    case kBarLineColor:
      lineColorControl_ = new EditorColourPicker(state_, PickerKind::kLine, bar);
      bar->addWidget(lineColorControl_);
      break;
    case kBarShapes: {
      auto* style = new StyleCombo(state_, true, bar);
      QObject::connect(style, &QComboBox::activated, bar, [this, style] { state_.SetRectStyle(style->currentIndex()); });
      bar->addWidget(style);
      bar->addWidget(new ThicknessCombo(state_, true, bar));
      break;
    }
    case kBarEdgeColor:
      lineColorControl_ = new EditorColourPicker(state_, PickerKind::kLine, bar);
      fillColorControl_ = new EditorColourPicker(state_, PickerKind::kFill, bar);
      bar->addWidget(lineColorControl_);
      bar->addWidget(fillColorControl_);
      break;
    case kBarBrushColor:
      fillColorControl_ = new EditorColourPicker(state_, PickerKind::kFill, bar);
      bar->addWidget(fillColorControl_);
      break;
    case kBarCount:
      break;
  }
  BarStyle::Apply(bar);
  bar->show();
  return bar;
}

// Bars that do not exist are skipped, so callers may name more than are present.
void CommandBars::Remove(std::initializer_list<ToolBar> which) {
  for (ToolBar w : which) {
    QToolBar*& slot = bars_[std::size_t(w)];
    if (!slot) continue;
    // The two picker pointers refer to children of a bar. They are cleared before the bar is
    // deleted, or LineColorControl() and FillColorControl() would return dangling pointers.
    if (lineColorControl_ && slot->isAncestorOf(lineColorControl_)) lineColorControl_ = nullptr;
    if (fillColorControl_ && slot->isAncestorOf(fillColorControl_)) fillColorControl_ = nullptr;
    slot->hide();
    // removeToolBar takes the bar out of the layout but does not delete it, hence the explicit
    // delete.
    frame_.removeToolBar(slot);
    delete slot;
    slot = nullptr;
  }
}

// The line bar goes too, although the line tool uses it: the brush and eraser build it without a
// style list, so it has to be made afresh. The line colour bar may stay.
void CommandBars::RemoveNonLineBars() {
  Guarded(state_.log, "RemoveNonLineBars failed\n", [&] {
    Remove({kBarFormat, kBarShapes, kBarFormatColor, kBarBrushColor, kBarEdgeColor, kBarLine});
  });
}
void CommandBars::RemoveNonTextBars() {
  Guarded(state_.log, "RemoveNonTextBars failed\n",
          [&] { Remove({kBarShapes, kBarLineColor, kBarBrushColor, kBarEdgeColor, kBarLine}); });
}
void CommandBars::RemoveNonEllRectBars() {
  Guarded(state_.log, "RemoveNonEllRectBars failed\n",
          [&] { Remove({kBarFormat, kBarFormatColor, kBarLineColor, kBarBrushColor, kBarLine}); });
}
void CommandBars::RemoveNonBrushBars() {
  Guarded(state_.log, "RemoveNonBrushBars failed\n",
          [&] { Remove({kBarFormat, kBarShapes, kBarFormatColor, kBarLineColor, kBarEdgeColor, kBarLine}); });
}
// The first call takes six of the seven bars and spares the brush colour bar, which the second
// step removes.
void CommandBars::RemoveAllBars() {
  RemoveNonBrushBars();
  Guarded(state_.log, "RemoveAllBars failed\n", [&] { Remove({kBarBrushColor}); });
}

void CommandBars::CloseTextBox() { tools_.Text().CommitFramed(); }

void CommandBars::SaveAndRemoveSelectedRegion() { tools_.Select().SaveAndRemoveSelectedRegion(); }

// Resetting the id to 0 makes a repeated call harmless.
void CommandBars::StopTimer() {
  if (timer_) view_.killTimer(timer_);
  timer_ = 0;
}

void CommandBars::FinishSwitch() {
  SaveAndRemoveSelectedRegion();
  CloseTextBox();
  view_.Drag().canCopy = view_.Drag().canCut = false;
  StopTimer();
}

// Without an open box there is nothing to redraw.
void CommandBars::FormatChanged() {
  if (tools_.Text().BoxOpen()) tools_.Text().UpdateRichEdit(true, true, false);
}

// A return inside the lambda leaves just the lambda: the Zoom bar is not moved, and the function
// still answers 1.
int CommandBars::OnMsgFromToolView(int command) {
  state_.Trace("OnMsgFromToolView LogoEditorWnd Called\n");
  Guarded(state_.log, "OnMsgFromToolView LogoEditorWnd failed\n", [&] {
    const int current = state_.drawing.currentTool;
    switch (command) {
      case kCmdToolLine:
        if (current == kToolLine) return;
        noLineStyle_ = false;
        state_.SetCurrentTool(kToolLine);
        RemoveNonLineBars();
        AddBar(kBarLine);
        AddBar(kBarLineColor);
        FinishSwitch();
        break;
      case kCmdToolText:
        if (current == kToolText) return;
        state_.SetCurrentTool(kToolText);
        RemoveNonTextBars();
        AddBar(kBarFormat);
        AddBar(kBarFormatColor);
        SaveAndRemoveSelectedRegion();
        view_.Drag().canCopy = view_.Drag().canCut = false;
        StopTimer();
        break;
      case kCmdToolRectangle:
      case kCmdToolEllipse: {
        const int tool = command == kCmdToolRectangle ? kToolRectangle : kToolEllipse;
        if (current == tool) return;
        // Rectangle and ellipse share their bars, so going from one to the other changes the tool
        // number and nothing else.
        const bool sameGroup = current == kToolRectangle || current == kToolEllipse;
        state_.SetCurrentTool(tool);
        if (sameGroup) return;
        CloseTextBox();
        RemoveNonEllRectBars();
        AddBar(kBarShapes);
        AddBar(kBarEdgeColor);
        StopTimer();
        break;
      }
      case kCmdToolBrush:
        if (current == kToolBrush) return;
        noLineStyle_ = true;
        state_.SetCurrentTool(kToolBrush);
        RemoveNonBrushBars();
        AddBar(kBarLine);
        AddBar(kBarBrushColor);
        FinishSwitch();
        break;
      case kCmdToolSelect:
        CloseTextBox();
        RemoveAllBars();
        state_.SetCurrentTool(kToolSelect);
        StopTimer();
        break;
      // Picking the eraser again is not filtered out as it is for the line, so StopTimer has to
      // come before startTimer; otherwise a second timer would run whose id is lost.
      case kCmdToolEraser:
        CloseTextBox();
        noLineStyle_ = true;
        RemoveAllBars();
        AddBar(kBarLine);
        SaveAndRemoveSelectedRegion();
        state_.SetCurrentTool(kToolEraser);
        StopTimer();
        timer_ = view_.startTimer(kEraserTick);
        break;
      default:
        break;
    }
    // the Zoom bar stays after the tool's bars
    frame_.removeToolBar(zoom_);
    frame_.addToolBar(Qt::TopToolBarArea, zoom_);
    // removeToolBar has hidden the bar, and adding it back does not show it.
    zoom_->show();
  });
  return 1;
}

}  // namespace logo
