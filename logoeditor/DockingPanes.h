// The frame's three docking panes (tools, zoom, and grey scale in colour mode), each with a
// title bar of our own: its title, a "?" button while docked, a close button, and on the
// caption of a floating pane a right click that lists every pane. Where the panes dock,
// whether they float or are hidden, and the grid switch are kept in LogoEditor.ini and
// come back at the next start; a floating pane is kept inside the screen.
#pragma once
#include <QDockWidget>
#include <functional>

#include "logoeditor/EditorState.h"

class QMainWindow;
class QToolButton;

namespace logo {

class GSCtrlView;
class LogoFrame;
class ToolsView;
class ZoomCtrlView;

enum PaneId : int { kPaneTools = 21450, kPaneZoom = 1064, kPaneGrey = 1074 };

class PaneDock : public QDockWidget {
 public:
  PaneDock(int id, const QString& title, QMainWindow& frame);
  int Id() const { return id_; }
  QWidget* Caption() const { return caption_; }
  QToolButton* HelpButton() const { return help_; }
  QToolButton* CloseButton() const { return close_; }
  // the close button pressed; a right click on the caption while floating (screen point)
  std::function<void()> onClose;
  std::function<void(QPoint)> onCaptionMenu;
  std::function<void()> onHelp;
  // The view shown the first time (true from then on).
  bool attached = false;

 private:
  int id_;
  QWidget* caption_;
  QToolButton* help_;
  QToolButton* close_;
};

class DockingPanes {
 public:
  DockingPanes(EditorState& state, LogoFrame& frame);

  PaneDock* Pane(int id) const;
  ToolsView& Tools() const { return *toolsView_; }
  ZoomCtrlView& Zoom() const { return *zoomView_; }
  GSCtrlView* Grey() const { return greyView_; }

  // The panes made from the stored layout (and the grid switched on when it was).
  void GetToolbarFromInit();
  void SetToolbarIntoInit();
  void OnViewTools();
  void OnViewZoom();
  void OnPictureShowgreyscale();
  void ShowGreyScalePane(bool show);
  void SetZoomSlider(int position);
  // The list of every pane at a screen point; a chosen hidden pane is shown.
  void PaneList(QPoint at);

 private:
  PaneDock* MakePane(int id, const char* title, QWidget* view, int side, QSize size);
  void Float(PaneDock& pane, QRect viewRect);
  void ShowPane(PaneDock& pane);

  EditorState& state_;
  LogoFrame& frame_;
  ToolsView* toolsView_ = nullptr;
  ZoomCtrlView* zoomView_ = nullptr;
  GSCtrlView* greyView_ = nullptr;
  PaneDock* tools_ = nullptr;
  PaneDock* zoom_ = nullptr;
  PaneDock* grey_ = nullptr;
};

}  // namespace logo
