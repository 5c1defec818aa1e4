// The windows shown in the editor's docking panes: the drawing tools as a tool bar, and the
// two sliders of the zoom and of the grey-tone level. A slider lies along the longer side of
// its pane.
#pragma once
#include <QWidget>
#include <functional>

class QSlider;
class QToolBar;

namespace logo {

class EditorState;

// A pane's window: an optional tool bar along its top and a content window below it.
class PaneView : public QWidget {
 public:
  explicit PaneView(QWidget* parent = nullptr) : QWidget(parent) {}

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  QToolBar* toolBar_ = nullptr;
  QWidget* content_ = nullptr;
};

class ToolsView : public PaneView {
 public:
  explicit ToolsView(QWidget* parent = nullptr);
  QToolBar* Bar() const { return toolBar_; }
  int CurrentCommand() const { return currentCmd_; }
  // A tool button pressed: the frame switches the tool.
  std::function<void(int command)> onTool;
  void OnToolCommand(int command);

 private:
  void UpdateChecks();
  int currentCmd_;
};

class SliderView : public PaneView {
 public:
  QSlider* Slider() const { return slider_; }

 protected:
  SliderView(QWidget* parent, const char* name, int range, bool shown);
  void resizeEvent(QResizeEvent* e) override;
  virtual void Released(int position) = 0;
  QSlider* slider_;
};

// Slider positions -10 to 10: 0 and 1 are 100 %, p above 1 is p x 100 %, p below 0 is
// (5p + 50) x 2 %.
class ZoomCtrlView : public SliderView {
 public:
  ZoomCtrlView(EditorState& state, QWidget* parent = nullptr);
  static int PercentAt(int position);

 private:
  void Released(int position) override;
  EditorState& state_;
};

// Slider positions -100 to 100 give the grey level position + 10; the slider stays hidden
// until the frame shows the pane.
class GSCtrlView : public SliderView {
 public:
  GSCtrlView(EditorState& state, QWidget* parent = nullptr);

 private:
  void Released(int position) override;
  EditorState& state_;
};

}  // namespace logo
