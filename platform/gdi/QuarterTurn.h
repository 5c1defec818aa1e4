// Where a text or symbol written in a box starts and how far it reaches, for each quarter
// turn: 0 left to right, 1 top to bottom, 2 right to left, 3 bottom to top. The rectangle
// is any type with left, top, right and bottom members (RECT, a driver's PrnRect).
#pragma once

#include "platform/gdi/GdiTypes.h"

namespace quarterturn {

// A rotation outside the four quarter turns taken as upright writing.
inline int OrUpright(int rotation) { return rotation >= 0 && rotation <= 3 ? rotation : 0; }

// The box's length along the writing and its depth across it.
template <class Rect>
int Along(const Rect& box, int turn) {
  return int((turn & 1) ? box.bottom - box.top : box.right - box.left);
}
template <class Rect>
int Across(const Rect& box, int turn) {
  return int((turn & 1) ? box.right - box.left : box.bottom - box.top);
}

// The box corner the writing starts at.
template <class Rect>
POINT StartCorner(const Rect& box, int turn) {
  switch (turn & 3) {
    case 1: return POINT{box.right, box.top};
    case 2: return POINT{box.right, box.bottom};
    case 3: return POINT{box.left, box.bottom};
    default: return POINT{box.left, box.top};
  }
}

// The far edge along the writing placed `length` past the start edge.
template <class Rect>
void SetLengthAlong(Rect& box, int turn, int length) {
  switch (turn & 3) {
    case 1: box.bottom = box.top + length; break;
    case 2: box.left = box.right - length; break;
    case 3: box.top = box.bottom - length; break;
    default: box.right = box.left + length; break;
  }
}

// The far edge across the writing placed `depth` from the edge the writing stands on (the
// top of upright text): the length along the next quarter turn.
template <class Rect>
void SetDepthAcross(Rect& box, int turn, int depth) {
  SetLengthAlong(box, turn + 1, depth);
}

// The start edge placed `length` before the far edge (the writing ends where it did).
template <class Rect>
void SetLengthBack(Rect& box, int turn, int length) {
  switch (turn & 3) {
    case 1: box.top = box.bottom - length; break;
    case 2: box.right = box.left + length; break;
    case 3: box.bottom = box.top + length; break;
    default: box.left = box.right - length; break;
  }
}

// The box narrowed along the writing to `length` for an aligned text: centred (alignment
// 1, halved on the box's own axis) or ending where the box ends (2); others leave it.
template <class Rect>
void NarrowAligned(Rect& box, int turn, int alignment, int length) {
  if (alignment == 2) {
    SetLengthBack(box, turn, length);
  } else if (alignment == 1) {
    auto& lo = (turn & 1) ? box.top : box.left;
    auto& hi = (turn & 1) ? box.bottom : box.right;
    lo += (hi - lo - length) / 2;
    hi = lo + length;
  }
}

// The start edge moved `by` in the writing direction.
template <class Rect>
void MoveStartEdge(Rect& box, int turn, int by) {
  switch (turn & 3) {
    case 1: box.top += by; break;
    case 2: box.right -= by; break;
    case 3: box.bottom -= by; break;
    default: box.left += by; break;
  }
}

// The start edge moved to the point `start` (its coordinate along the writing).
template <class Rect>
void StartEdgeAt(Rect& box, int turn, POINT start) {
  switch (turn & 3) {
    case 1: box.top = start.y; break;
    case 2: box.right = start.x; break;
    case 3: box.bottom = start.y; break;
    default: box.left = start.x; break;
  }
}

// The point `distance` along the writing from `start`.
inline POINT AlongFrom(POINT start, int turn, int distance) {
  switch (turn & 3) {
    case 1: return POINT{start.x, start.y + distance};
    case 2: return POINT{start.x - distance, start.y};
    case 3: return POINT{start.x, start.y - distance};
    default: return POINT{start.x + distance, start.y};
  }
}

// The point `along` the writing and `across` it (towards the writing's foot: along the next
// quarter turn) from `start`.
inline POINT AlongAcross(POINT start, int turn, int along, int across) {
  return AlongFrom(AlongFrom(start, turn, along), turn + 1, across);
}

}  // namespace quarterturn
