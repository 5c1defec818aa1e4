// The frame's command bars: "Standard" and "Zoom" from the start, and the bars of the current
// drawing tool, rebuilt when the user picks a tool of another group. A tool switch also
// finishes what the previous tool left open: an open text box and a floating selection.
#pragma once
#include <QMainWindow>
#include <array>

#include "logoeditor/EditorState.h"

class QToolBar;

namespace logo {

class EditorColourPicker;
class EditorTools;
class LogoView;
class ZoomCombo;

enum ToolCommand : int {
  kCmdToolLine = 32784,
  kCmdToolText = 32785,
  kCmdToolRectangle = 32787,
  kCmdToolEllipse = 32788,
  kCmdToolBrush = 32790,
  kCmdToolSelect = 32852,
  kCmdToolEraser = 32856,
};

enum ToolBar : int {
  kBarFormat,
  kBarFormatColor,
  kBarLine,
  kBarLineColor,
  kBarShapes,
  kBarEdgeColor,
  kBarBrushColor,
  kBarCount,
};

class CommandBars {
 public:
  CommandBars(EditorState& state, QMainWindow& frame, LogoView& view, EditorTools& tools,
              FrameSeam::TextSwitches& textStyles);
  ~CommandBars();

  QToolBar* Standard() const { return standard_; }
  QToolBar* Zoom() const { return zoom_; }
  // A tool's bar, null while it does not exist.
  QToolBar* Bar(ToolBar which) const { return bars_[std::size_t(which)]; }
  ZoomCombo* ZoomBox() const { return zoomCombo_; }
  EditorColourPicker* LineColorControl() const { return lineColorControl_; }
  EditorColourPicker* FillColorControl() const { return fillColorControl_; }
  // The eraser's tick on the view (every 10 ms): its timer, 0 while none runs.
  int EraserTimerId() const { return timer_; }

  // A tool picked: 1 when switched or nothing was to do.
  int OnMsgFromToolView(int command);

  void RemoveNonLineBars();
  void RemoveNonTextBars();
  void RemoveNonEllRectBars();
  void RemoveNonBrushBars();
  void RemoveAllBars();
  // Select All made the select tool current: no tool bars, no eraser tick.
  void SelectAllTaken() {
    RemoveAllBars();
    StopTimer();
  }

 private:
  QToolBar* AddBar(ToolBar which);
  void Remove(std::initializer_list<ToolBar> which);
  void CloseTextBox();
  void SaveAndRemoveSelectedRegion();
  void FinishSwitch();
  void StopTimer();
  void FormatChanged();

  EditorState& state_;
  QMainWindow& frame_;
  LogoView& view_;
  EditorTools& tools_;
  FrameSeam::TextSwitches& textStyles_;
  QToolBar* standard_ = nullptr;
  QToolBar* zoom_ = nullptr;
  std::array<QToolBar*, kBarCount> bars_{};
  ZoomCombo* zoomCombo_ = nullptr;
  EditorColourPicker* lineColorControl_ = nullptr;
  EditorColourPicker* fillColorControl_ = nullptr;
  bool noLineStyle_ = false;
  int timer_ = 0;
};

}  // namespace logo
