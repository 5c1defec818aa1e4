// The label view's mouse and keys: presses, drags, releases, the right button with its
// pop-up menu, cursors over the handles, double clicks, Tab, arrows and Delete, turned
// into work of the mouse field handler on the view's label; and the selection handles
// drawn over the view. Installed on a label view as an event filter.
#pragma once
#include <QObject>

#include "designer/shell/FieldGeometry.h"
#include "designer/shell/MouseFieldHandle.h"

class QKeyEvent;
class QMenu;
class QMouseEvent;
class QPainter;
class CField;

namespace designer {

class COVNView;

class LabelViewEditing : public QObject {
 public:
  explicit LabelViewEditing(COVNView& view);
  CMouseFieldHandle& Handler() { return handler_; }
  void Bind(CLabel* label);
  // The view's current mapping between label units and viewport pixels.
  geom::ViewMapping Mapping() const;
  // The handles of the selected fields, and the frame being dragged.
  void PaintHandles(QPainter& painter);
  // Edits the properties of a field of the view's label; true when it changed.
  bool EditSelectedFieldProperties(CField* field);
  // Runs the field's property sheet (new: just placed); its answer.
  int RunFieldPropertyEditing(CField* field, int newField);
  // The print job's counter check over the label's fields, as before a print; when it
  // fails the counter information (command 23054) opens. False when it failed.
  bool CheckCounters();
  // The pop-up menu the right button shows (built each time from the main window's commands).
  QMenu* PopupMenu(bool onField, bool locked);

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnLeftPress(QMouseEvent* e, bool doubleClick);
  void OnLeftRelease(QMouseEvent* e);
  void OnRightPress(QMouseEvent* e);
  void OnRightRelease(QMouseEvent* e);
  void OnMouseMove(QMouseEvent* e);
  bool OnKey(QKeyEvent* e, bool down);
  void EndFieldSizing(POINT p);
  void UpdateMainFieldStatus();
  bool DriverClaims(int event, QPoint point, bool doubleClick);
  POINT ToLabel(QPoint viewport) const;
  RECT DisplayBox(CField* f) const;
  bool EditLock() const;
  CField* MainField() const;
  void Changed();

  COVNView& view_;
  CMouseFieldHandle handler_;
  CLabel* label_ = nullptr;
  RECT sizing_{};
  POINT sizingFrom_{};
  bool sizingMoved_ = false;
  int hitHandle_ = 0;
  bool modifiedByGesture_ = false;
};

}  // namespace designer
