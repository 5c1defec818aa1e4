// The geometry of editing fields in the label view, in label units (tenths of a
// millimetre) and without any window: the view mapping between label units and client
// pixels under zoom and view rotation, handle sizes and hit tests, the cursor of a handle,
// the field under a point, the rubber band, the steps and limits of moves and sizes, the
// alignment offsets, the arrow-key directions and the zoom steps.
#pragma once
#include <span>

#include "platform/gdi/GdiTypes.h"

namespace designer::geom {

// Handle codes of the selection frame.
enum Handle : int {
  kNoHandle = 0,
  kTopLeft = 1,
  kTopRight = 2,
  kBottomRight = 4,
  kBottomLeft = 8,
  kTopMiddle = 16,
  kRightMiddle = 32,
  kBottomMiddle = 64,
  kLeftMiddle = 128,
  kInside = 256,
};
constexpr bool IsSizingHandle(int code) { return code >= kTopLeft && code <= kLeftMiddle; }
constexpr bool IsCornerHandle(int code) { return code >= kTopLeft && code <= kBottomLeft; }
constexpr int kAllHandles = 0xFF;

// The label as the view shows it: scaled by pixels per label unit, turned clockwise by
// quarter turns, its turned top-left corner at `origin` in client pixels.
struct ViewMapping {
  double pixelsPerUnit = 1;
  int quarterTurns = 0;
  int width = 0, height = 0;  // the label unturned, label units
  POINT origin{0, 0};

  POINT ToLabel(POINT client) const;
  POINT ToClient(POINT label) const;
  RECT ToClient(const RECT& label) const;  // normalised
};

// Half the side of a handle in label units for a half side in pixels (0 becomes 2).
SIZE HandleHalfSizeInLabelUnits(SIZE pixels, double pixelsPerUnit);
// The handle of a selection frame around `box` at a label point: the corners (when the mask
// has a corner bit), then the middles of the edges (when it has a higher bit), each square
// the centre plus and minus the half size with its right and bottom edges outside; then
// inside the box (edges included), else none.
int HitTestHandles(const RECT& box, POINT p, SIZE half, int mask = kAllHandles);
// The centre of a handle on the box.
POINT HandleCentre(const RECT& box, int code);
// A handle code as the user sees it on a view turned clockwise by quarter turns.
int TurnHandle(int code, int quarterTurns);

enum class Cursor { Arrow, SizeNwSe, SizeNeSw, SizeNs, SizeWe, SizeAll };
// The cursor over a handle (already turned to the view).
Cursor CursorForHandle(int turnedCode);

// Whether a field box holds a point, all four edges included.
bool BoxHolds(const RECT& box, POINT p);
// Of the boxes in visit order that hold the point, the first with the smallest perimeter;
// -1 when none does.
int SmallestHit(std::span<const RECT> boxes, POINT p);
// Whether a rubber band picks a field box: a box of zero width counts one unit wide.
bool BandPicks(const RECT& band, const RECT& box);
RECT Normalised(const RECT& r);
RECT BoundingBox(const RECT& a, const RECT& b);
RECT Offset(const RECT& r, int dx, int dy);

// A mouse step of one field: the delta limited so that the box stays within 0 to the
// label width and height.
POINT ClampMove(const RECT& box, int dx, int dy, int width, int height);
// The box a move settles on: slow steps (both edges within one unit of the last settled
// box) and every step while Shift is held move exactly one unit in the step's direction.
RECT SnapMove(const RECT& moved, const RECT& settled, int dx, int dy, bool shift);
// The move of the selection frame while the button is held: it stops at the label's left
// and top edges.
POINT TrackStep(const RECT& tracked, int dx, int dy);
// A moved box pushed back to the right of and below 0.
RECT KeepPositive(const RECT& box);

// The box after dragging a handle by (dx, dy), normalised.
RECT SizeByHandle(const RECT& box, int handle, int dx, int dy);
// The height nearest to width x ratio / 1000 whose height x 1000 / width does not exceed
// the ratio.
int HeightForRatio(int width, int ratio);

// Alignment of the selected fields (commands 191 to 196) to a reference box, and to the
// label (211 to 216): the offset of a field box.
POINT AlignOffset(int command, const RECT& reference, const RECT& box);
POINT AlignToLabelOffset(int command, int width, int height, const RECT& box);

// The label-unit step of an arrow key (37 left, 38 up, 39 right, 40 down) on a view turned
// clockwise by quarter turns; (0, 0) for any other key.
POINT ArrowStep(int key, int quarterTurns);

// Zoom steps of the commands: in (0 becomes 2) up to the limit, out down to 1.
constexpr int kMaxZoom = 8;
int ZoomIn(int factor);
int ZoomOut(int factor, int mode);

}  // namespace designer::geom
