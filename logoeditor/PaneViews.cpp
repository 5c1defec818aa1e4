#include "logoeditor/PaneViews.h"

#include <QAction>
#include <QCursor>
#include <QSlider>
#include <QToolBar>

#include "logoeditor/EditorState.h"
#include "logoeditor/EditorTexts.h"
#include "logoeditor/ToolBars.h"

namespace logo {

namespace {
struct ToolButton {
  int command;
  const char* text;
  bool showsCheck;  // only the line, text, rectangle and ellipse show which is chosen
};
constexpr ToolButton kToolButtons[] = {
    {kCmdToolLine, "IDS_TOOL_LINE", true},     {kCmdToolText, "IDS_TOOL_TEXT", true},
    {kCmdToolRectangle, "IDS_TOOL_RECTANGLE", true}, {kCmdToolEllipse, "IDS_TOOL_ELLIPSE", true},
    {kCmdToolBrush, "IDS_TOOL_BRUSH", false},  {kCmdToolSelect, "IDS_TOOL_SELECT", false},
    {kCmdToolEraser, "IDS_TOOL_ERASER", false},
};
}  // namespace

void PaneView::resizeEvent(QResizeEvent*) {
  int h = 0;
  if (toolBar_) {
    h = toolBar_->sizeHint().height();
    toolBar_->setGeometry(0, 0, width(), h);
  }
  if (content_) content_->setGeometry(0, h, width(), height() - h);
}

void PaneView::mouseMoveEvent(QMouseEvent* e) {
  // a pointer the eraser hid comes back over the panes
  if (cursor().shape() == Qt::BlankCursor) unsetCursor();
  QWidget::mouseMoveEvent(e);
}

ToolsView::ToolsView(QWidget* parent) : PaneView(parent), currentCmd_(kCmdToolLine) {
  setObjectName("ToolsView");
  toolBar_ = new QToolBar(this);
  toolBar_->setObjectName("ToolsBar");
  toolBar_->setOrientation(Qt::Horizontal);
  toolBar_->setIconSize(QSize(24, 24));
  toolBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (const ToolButton& b : kToolButtons) {
    QAction* a = toolBar_->addAction(EditorText(b.text));
    a->setData(b.command);
    a->setCheckable(b.showsCheck);
    QObject::connect(a, &QAction::triggered, this, [this, c = b.command] { OnToolCommand(c); });
  }
  content_ = new QWidget(this);
  content_->setObjectName("ToolsNavigate");
  UpdateChecks();
}

void ToolsView::OnToolCommand(int command) {
  currentCmd_ = command;
  UpdateChecks();
  if (onTool) onTool(command);
}

void ToolsView::UpdateChecks() {
  for (QAction* a : toolBar_->actions())
    if (a->isCheckable()) a->setChecked(a->data().toInt() == currentCmd_);
}

SliderView::SliderView(QWidget* parent, const char* name, int range, bool shown) : PaneView(parent) {
  content_ = new QWidget(this);
  slider_ = new QSlider(Qt::Vertical, this);
  slider_->setObjectName(name);
  slider_->setRange(-range, range);
  slider_->setValue(1);
  slider_->setTickPosition(QSlider::TicksAbove);
  slider_->setVisible(shown);
  QObject::connect(slider_, &QSlider::sliderReleased, this, [this] { Released(slider_->value()); });
}

void SliderView::resizeEvent(QResizeEvent* e) {
  PaneView::resizeEvent(e);
  slider_->setGeometry(0, 0, width(), height());
  slider_->setOrientation(width() >= height() ? Qt::Horizontal : Qt::Vertical);
}

ZoomCtrlView::ZoomCtrlView(EditorState& state, QWidget* parent)
    : SliderView(parent, "ZoomSlider", 10, true), state_(state) {
  setObjectName("ZoomView");
}

int ZoomCtrlView::PercentAt(int p) {
  if (p == 0) return 100;
  if (p >= 1) return p * 100;
  return (5 * p + 50) * 2;
}

void ZoomCtrlView::Released(int position) { state_.SetZoomPercent(PercentAt(position)); }

GSCtrlView::GSCtrlView(EditorState& state, QWidget* parent)
    : SliderView(parent, "GreySlider", 100, false), state_(state) {
  setObjectName("GreyView");
}

void GSCtrlView::Released(int position) {
  state_.drawing.greyLevel = position + 10;
  if (state_.view) state_.view->InvalidateAll();
}

}  // namespace logo
