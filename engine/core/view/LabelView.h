// The view geometry that a label keeps for its mapping: the view window and rectangles,
// the view mode and zoom, the label's size and flags, the captured mapping constants and
// the view rotation transform.
#pragma once
#include <cstdint>

#include "platform/gdi/GdiTypes.h"

// The window a label is shown in; the host implements it over its own widget.
class IViewWindow {
 public:
  virtual ~IViewWindow() = default;
  virtual RECT ClientRect() const = 0;
};

constexpr int kViewModeStored = 0;
constexpr int kViewModeActual = 140;
constexpr int kViewModeFit = 141;
constexpr int kViewModeZoom = 143;

constexpr std::uint8_t kViewRotated = 0x01;     // in viewFlags: width and height swapped in the view
constexpr std::uint32_t kLabelTwoSided = 0x04;  // in labelFlags

struct tagLABEL_VIEW {
  IViewWindow* viewWindow = nullptr;
  RECT clientRect;
  RECT viewRect;  // replaces the client rectangle when its width and height are both non-zero
  int marginX = 0, marginY = 0;
  int viewMode = 0;
  int fitFlag = 0;
  int zoomFactor = 0;
  std::uint16_t labelWidth = 0, labelHeight = 0;  // tenths of a millimetre
  std::uint8_t viewFlags = 0;
  std::uint32_t labelFlags = 0;
  int holdScrollNotices[3] = {};  // while any is non-zero the host gets no scroll notice
  POINT viewportOrg, windowOrg;
  SIZE viewportExt, windowExt;
  float m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;  // view rotation
  int setupNesting = 0;                                      // re-entrancy count of the view set-up
  int noSideBySide = 0;                                      // a two-sided label is shown one side only
};
