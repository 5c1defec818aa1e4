// Picking, dragging, sizing and key moves of the fields of one label, in label units: the
// view converts its pixels before it calls, and hears back through hooks (repaint, mouse
// capture, modified, panes). Every change of fields records an undo point; the steps of one
// key press (its repeat count, and the presses the key repeats while held) join one step.
#pragma once
#include <functional>
#include <set>
#include <vector>

#include "engine/printing/driver/LabelPrinter.h"
#include "platform/gdi/GdiTypes.h"

class CField;
class CLabel;

namespace designer {

class CMouseFieldHandle {
 public:
  static constexpr int kModeKeyMove = 130;
  static constexpr int kModeSizing = 131;
  enum SelectionMode { kSelecting = 0, kMoving = 1 };
  enum Phase { kBegin = 1, kTrack = 2, kEnd = 3 };

  struct Hooks {
    std::function<void()> redraw;                     // the fields moved or the selection changed
    std::function<void(bool take)> capture;           // take or release the mouse
    std::function<void()> modified;                   // the document is modified
    std::function<void(CField*)> fieldItemChanged;    // the field list pane's item of the field
    std::function<void(CField*)> fieldChosen;         // the field list pane shows the field chosen
    std::function<void()> selectionChanged;           // the panes follow the selection
    std::function<bool()> editLock;                   // the main window's edit lock
    std::function<bool(POINT a, POINT b)> samePixel;  // two label points on one view pixel
    // Draw the selected fields at once, as they stand now, and show that drawing until the
    // next redraw; false when nothing is drawn (the main window is minimised).
    std::function<bool()> drawSelectedNow;
  };

  explicit CMouseFieldHandle(Hooks hooks = {});
  void Bind(CLabel* label);
  CLabel* Label() const { return label_; }
  Hooks& GetHooks() { return hooks_; }

  // State shared with the view.
  int mode = 0;            // 0, kModeKeyMove, kModeSizing
  bool shift = false;      // Shift held in the view
  bool ctrl = false;       // Ctrl held in the view
  bool pressFlag = false;  // a left press began on the view
  int SelectionModeNow() const { return selectionMode_; }
  const RECT& Tracked() const { return tracked_; }
  const RECT& CurrentFieldRect() const { return currentRect_; }
  bool Captured() const { return captured_; }

  // A mouse or key operation: a two-sided label shown with both sides is widened for it.
  void BeginOperation();
  void EndOperation();
  bool OperationUnderWay() const { return operation_; }
  // Where the back side begins while both sides are shown; 0 otherwise.
  int BackSideOffset() const;

  // The selected fields, the main one first, then the others in list order.
  std::vector<CField*> SelectedFields() const;
  // Whether a field is shown now (valid, displayed, on a shown side).
  bool IsShown(CField* field) const;

  CField* FindFieldAt(POINT p, RECT* box, bool ignoreLocked) const;
  // Left press at a label point; with no field given the field under the point.
  void ButtonDownAt(POINT p, CField* field);
  void BeginSelect(CField* field, POINT p);
  // Mouse move with the button held: the selection frame moves, or the band grows.
  void TrackMove(POINT p);
  void SetBandToPoint(POINT p);
  void EndSelect(POINT p);
  // One field moved by the mouse or a key; true at the end when it moved.
  bool MoveFieldWithMouse(int phase, CField* field, RECT* rect, POINT p);
  // One field sized at a handle; true at the end when its box changed.
  bool SizeFieldWithMouse(int phase, CField* field, RECT* rect, int handle, bool* failed, POINT p);
  // Moves the selected unlocked fields; `joinUndo` joins the undo step of the last move.
  void MoveSelectedFields(int dx, int dy, bool joinUndo = false);
  int SelectFieldsInBand();
  void SelectNextField(bool backwards);
  // One step of an arrow key (37 to 40); `joinUndo` for the further steps of one key.
  void MoveWithArrowKey(int key, bool joinUndo = false);
  RECT GetSelectionRect() const;
  bool GetSelectedFieldsRect(RECT* out) const;
  // Records the undo point of a field that will change; with `join` the field joins the
  // last step (once per field).
  void RecordUndo(CField* field, bool join);

 private:
  int DriverAdjust(Question question, int value) const;
  void ChooseSide(CField* field) const;
  bool EditLocked() const { return hooks_.editLock && hooks_.editLock(); }
  void Redraw() const {
    if (hooks_.redraw) hooks_.redraw();
  }
  void Capture(bool take);
  bool PreviewSizing(CField* field, const RECT& rect);

  Hooks hooks_;
  CLabel* label_ = nullptr;
  int selectionMode_ = kSelecting;
  RECT tracked_{};
  RECT currentRect_{};
  POINT start_{}, last_{};
  bool captured_ = false;
  bool busy_ = false;
  bool keyMove_ = false;
  bool operation_ = false;
  std::set<CField*> joined_;  // fields already in the open undo step
  const void* lastUndo_ = nullptr;
  struct Move {
    POINT start{};
    RECT startRect{}, settled{};
  } move_;
  struct Size {
    int handle = 0;
    POINT anchor{}, opposite{};
    POINT grab{};  // where the pointer took the handle, from the handle's point
    bool corner = false;
    int ratio = 0;
    RECT startRect{};
  } size_;
};

}  // namespace designer
