#include "logoeditor/DockingPanes.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <cstdlib>

#include "logoeditor/BarStyle.h"
#include "logoeditor/EditorTexts.h"
#include "logoeditor/Ini.h"
#include "logoeditor/LogoFrame.h"
#include "logoeditor/PaneViews.h"

namespace logo {

namespace {
constexpr char kPaneSection[] = "LOGOEDITOR";
constexpr std::size_t kPaneReadSize = 50;

int ReadPaneKey(const CIni& ini, const char* key) {
  char buf[kPaneReadSize];
  ini.GetString(kPaneSection, key, buf, sizeof buf, nullptr);
  return std::atoi(buf);
}
void WritePaneKey(const CIni& ini, const char* key, int value) {
  ini.WriteString(kPaneSection, key, std::to_string(value).c_str());
}

// Stored sides: 0 left, 1 right, 2 top, 3 bottom; any other value docks at the left.
Qt::DockWidgetArea AreaOf(int side) {
  switch (side) {
    case 1: return Qt::RightDockWidgetArea;
    case 2: return Qt::TopDockWidgetArea;
    case 3: return Qt::BottomDockWidgetArea;
    default: return Qt::LeftDockWidgetArea;
  }
}
int SideOf(Qt::DockWidgetArea area) {
  switch (area) {
    case Qt::LeftDockWidgetArea: return 0;
    case Qt::RightDockWidgetArea: return 1;
    case Qt::TopDockWidgetArea: return 2;
    case Qt::BottomDockWidgetArea: return 3;
    default: return -1;
  }
}

// The caption: a right click on it while the pane floats asks for the pane list.
class CaptionBar : public QWidget {
 public:
  explicit CaptionBar(PaneDock& pane) : QWidget(&pane), pane_(pane) {}

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::RightButton && pane_.isFloating() && pane_.onCaptionMenu) {
      pane_.onCaptionMenu(e->globalPosition().toPoint());
      return;
    }
    // a left drag on the caption moves the pane as the frame's own caption would
    e->ignore();
  }

 private:
  PaneDock& pane_;
};
}  // namespace

PaneDock::PaneDock(int id, const QString& title, QMainWindow& frame) : QDockWidget(title, &frame), id_(id) {
  setObjectName(QString("Pane%1").arg(id));
  auto* caption = new CaptionBar(*this);
  caption->setObjectName("PaneCaption");
  caption->setAutoFillBackground(true);
  caption->setBackgroundRole(QPalette::Mid);
  auto* row = new QHBoxLayout(caption);
  row->setContentsMargins(4, 1, 1, 1);
  row->setSpacing(1);
  auto* label = new QLabel(title, caption);
  row->addWidget(label, 1);
  help_ = new QToolButton(caption);
  help_->setObjectName("PaneHelp");
  help_->setText("?");
  help_->setAutoRaise(true);
  help_->setToolTip(EditorText("IDS_PANE_HELP"));
  close_ = new QToolButton(caption);
  close_->setObjectName("PaneClose");
  close_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
  close_->setAutoRaise(true);
  close_->setToolTip(EditorText("IDS_PANE_CLOSE"));
  row->addWidget(help_);
  row->addWidget(close_);
  caption_ = caption;
  BarStyle::Apply(caption);
  setTitleBarWidget(caption);
  connect(help_, &QToolButton::clicked, this, [this] {
    if (onHelp) onHelp();
  });
  connect(close_, &QToolButton::clicked, this, [this] {
    if (onClose) onClose();
  });
  // the "?" button only while docked
  connect(this, &QDockWidget::topLevelChanged, this, [this](bool floating) { help_->setVisible(!floating); });
  connect(this, &QDockWidget::visibilityChanged, this, [this](bool shown) {
    if (shown) attached = true;
  });
}

DockingPanes::DockingPanes(EditorState& state, LogoFrame& frame) : state_(state), frame_(frame) {}

PaneDock* DockingPanes::Pane(int id) const {
  switch (id) {
    case kPaneTools: return tools_;
    case kPaneZoom: return zoom_;
    case kPaneGrey: return grey_;
    default: return nullptr;
  }
}

PaneDock* DockingPanes::MakePane(int id, const char* title, QWidget* view, int side, QSize size) {
  auto* pane = new PaneDock(id, EditorText(title), frame_);
  pane->setWidget(view);
  view->setMinimumSize(size.width() > 0 ? size.width() : 0, size.height() > 0 ? size.height() : 0);
  frame_.addDockWidget(AreaOf(side), pane);
  pane->onHelp = [this] { frame_.Run(kCmdHelpAbout); };
  pane->onCaptionMenu = [this](QPoint at) { PaneList(at); };
  return pane;
}

// A floating pane placed with its view at `viewRect` (screen), kept inside the screen's
// available area so that no stored layout of another screen loses it.
void DockingPanes::Float(PaneDock& pane, QRect viewRect) {
  pane.setFloating(true);
  // the pane's caption and border around the view, as laid out at a first placement
  pane.setGeometry(viewRect.adjusted(0, -pane.Caption()->sizeHint().height(), 0, 0));
  if (pane.layout()) pane.layout()->activate();
  QRect frame = viewRect;
  if (QWidget* view = pane.widget()) {
    const QPoint inside = view->mapTo(&pane, QPoint(0, 0));
    frame = QRect(viewRect.topLeft() - inside, viewRect.size() + (pane.size() - view->size()));
  }
  QScreen* screen = frame_.screen() ? frame_.screen() : QApplication::primaryScreen();
  if (screen) {
    const QRect area = screen->availableGeometry();
    frame.setWidth(std::clamp(frame.width(), 40, area.width()));
    frame.setHeight(std::clamp(frame.height(), 40, area.height()));
    frame.moveLeft(std::clamp(frame.left(), area.left(), area.right() - frame.width() + 1));
    frame.moveTop(std::clamp(frame.top(), area.top(), area.bottom() - frame.height() + 1));
  }
  pane.setGeometry(frame);
}

void DockingPanes::GetToolbarFromInit() {
  CIni ini;
  ini.SetPathName(state_.iniPath.c_str());
  toolsView_ = new ToolsView;
  BarStyle::Apply(toolsView_);
  toolsView_->onTool = [this](int command) { frame_.OnMsgFromToolView(command); };
  tools_ = MakePane(kPaneTools, "IDS_PANE_TOOLS", toolsView_, ReadPaneKey(ini, "TOOLDOCK"), QSize());
  const QRect toolsRect(QPoint(ReadPaneKey(ini, "TOOLLEFT"), ReadPaneKey(ini, "TOOLTOP")),
                        QPoint(ReadPaneKey(ini, "TOOLRIGHT") - 1, ReadPaneKey(ini, "TOOLBOTTOM") - 1));
  if (ReadPaneKey(ini, "TOOLFLOAT")) Float(*tools_, toolsRect);
  if (ReadPaneKey(ini, "TOOLHIDE")) {
    tools_->hide();
    frame_.toolsHidden = true;
  }
  tools_->onClose = [this] { frame_.Run(kCmdViewTools); };

  const int zoomSide = ReadPaneKey(ini, "ZOOMDOCK");
  const bool across = zoomSide == 2 || zoomSide == 3;
  zoomView_ = new ZoomCtrlView(state_);
  zoom_ = MakePane(kPaneZoom, "IDS_PANE_ZOOM", zoomView_, zoomSide, across ? QSize(0, 70) : QSize(70, 0));
  if (ReadPaneKey(ini, "ZOOMFLOAT")) {
    // at the screen's origin with its docked size
    const QSize docked = zoomView_->sizeHint().expandedTo(zoomView_->minimumSize()).expandedTo(QSize(70, 70));
    Float(*zoom_, QRect(QPoint(0, zoom_->Caption()->sizeHint().height()), docked));
  }
  if (ReadPaneKey(ini, "ZOOMHIDE")) {
    zoom_->hide();
    frame_.zoomHidden = true;
  }
  zoom_->onClose = [this] { frame_.Run(kCmdViewZoom); };

  if (!state_.blackWhite) {
    greyView_ = new GSCtrlView(state_);
    grey_ = MakePane(kPaneGrey, "IDS_PANE_GREY", greyView_, ReadPaneKey(ini, "GRAYTONEDOCK"), QSize(40, 50));
    greyView_->hide();
    const QRect greyRect(QPoint(ReadPaneKey(ini, "GTLEFT"), ReadPaneKey(ini, "GTTOP")),
                         QPoint(ReadPaneKey(ini, "GTRIGHT") - 1, ReadPaneKey(ini, "GTBOTTOM") - 1));
    if (ReadPaneKey(ini, "GTFLOAT")) Float(*grey_, greyRect);
    if (ReadPaneKey(ini, "GTHIDE")) grey_->hide();
    grey_->onClose = [this] {
      if (frame_.greyShown)
        frame_.Run(kCmdPictureGreyScale);
      else
        grey_->hide();
    };
  }
  if (ReadPaneKey(ini, "SHOWGRID")) frame_.Run(kCmdViewGrid);
}

void DockingPanes::SetToolbarIntoInit() {
  state_.Trace("SetToolbarIntoInit LogoEditorWnd Called\n");
  CIni ini;
  ini.SetPathName(state_.iniPath.c_str());
  const struct {
    PaneDock* pane;
    QWidget* view;
    const char *hide, *floating, *left, *right, *top, *bottom, *dock;
  } panes[] = {
      {tools_, toolsView_, "TOOLHIDE", "TOOLFLOAT", "TOOLLEFT", "TOOLRIGHT", "TOOLTOP", "TOOLBOTTOM", "TOOLDOCK"},
      {zoom_, zoomView_, "ZOOMHIDE", "ZOOMFLOAT", "ZOOMLEFT", "ZOOMRIGHT", "ZOOMTOP", "ZOOMBOTTOM", "ZOOMDOCK"},
      {grey_, greyView_, "GTHIDE", "GTFLOAT", "GTLEFT", "GTRIGHT", "GTTOP", "GTBOTTOM", "GRAYTONEDOCK"},
  };
  for (const auto& p : panes) {
    if (!p.pane) continue;
    if (p.pane->attached) {
      WritePaneKey(ini, p.hide, p.pane->isHidden() ? 1 : 0);
      WritePaneKey(ini, p.floating, p.pane->isFloating() ? 1 : 0);
    }
    if (p.view) {
      const QRect r(p.view->mapToGlobal(QPoint(0, 0)), p.view->size());
      WritePaneKey(ini, p.left, r.left());
      WritePaneKey(ini, p.right, r.left() + r.width());
      WritePaneKey(ini, p.top, r.top());
      WritePaneKey(ini, p.bottom, r.top() + r.height());
    }
    WritePaneKey(ini, p.dock, SideOf(frame_.dockWidgetArea(p.pane)));
  }
  WritePaneKey(ini, "SHOWGRID", frame_.showGrid ? 1 : 0);
}

void DockingPanes::ShowPane(PaneDock& pane) {
  pane.show();
  pane.raise();
}

// View > Tools: the pane closed when it shows, brought back when it does not.
void DockingPanes::OnViewTools() {
  if (!tools_) return;
  if (tools_->isHidden()) {
    frame_.toolsHidden = false;
    ShowPane(*tools_);
  } else {
    frame_.toolsHidden = true;
    tools_->hide();
  }
  frame_.View().InvalidateAll();
}

void DockingPanes::OnViewZoom() {
  if (!zoom_) return;
  if (zoom_->isHidden()) {
    frame_.zoomHidden = false;
    zoomView_->Slider()->show();
    ShowPane(*zoom_);
    frame_.View().InvalidateAll();
  } else {
    frame_.zoomHidden = true;
    zoom_->hide();
  }
}

void DockingPanes::OnPictureShowgreyscale() {
  if (state_.blackWhite || !grey_) return;
  LogoView& view = frame_.View();
  if (!frame_.greyShown) {
    ShowGreyScalePane(true);
    view.greyScale = true;
    frame_.greyShown = true;
  } else {
    ShowGreyScalePane(false);
    view.greyScale = false;
    view.restoreColors = true;
    frame_.greyShown = false;
  }
  view.InvalidateAll();
}

void DockingPanes::ShowGreyScalePane(bool show) {
  if (!greyView_) return;
  // the slider shows the level's position (level = position + 10)
  greyView_->Slider()->setValue(state_.drawing.greyLevel - 10);
  greyView_->setVisible(show);
  greyView_->Slider()->setVisible(show);
  if (show) ShowPane(*grey_);
}

void DockingPanes::SetZoomSlider(int position) {
  if (zoomView_) zoomView_->Slider()->setValue(position);
}

void DockingPanes::PaneList(QPoint at) {
  QMenu list(&frame_);
  list.setObjectName("LogoPaneList");
  for (PaneDock* pane : {tools_, zoom_, grey_}) {
    if (!pane) continue;
    QAction* a = list.addAction(pane->windowTitle());
    a->setData(pane->Id());
  }
  QAction* chosen = list.exec(at);
  if (!chosen) return;
  PaneDock* pane = Pane(chosen->data().toInt());
  if (!pane || !pane->isHidden()) return;
  if (pane == tools_)
    frame_.Run(kCmdViewTools);
  else if (pane == zoom_)
    frame_.Run(kCmdViewZoom);
  else
    ShowPane(*pane);
}

}  // namespace logo
