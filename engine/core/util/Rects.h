// Rectangle helpers for any record with left, top, right and bottom members.
#pragma once
#include <utility>

namespace ovn {

// Turns the rectangle by quarter turns inside a width x height area; each turn swaps the
// area's width and height. 0 or fewer turns leave it unchanged.
template <typename Rect>
void RotateRectQuarterTurns(Rect& r, long width, long height, int turns) {
  for (int i = 0; i < turns; ++i) {
    auto left = r.left, top = r.top, right = r.right, bottom = r.bottom;
    r.left = static_cast<decltype(r.left)>(height - bottom);
    r.top = left;
    r.right = static_cast<decltype(r.right)>(height - top);
    r.bottom = right;
    std::swap(width, height);
  }
}

// Orders the edges so that left <= right and top <= bottom.
template <typename Rect>
void NormalizeRect(Rect& r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
}

}  // namespace ovn
