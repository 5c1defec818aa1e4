// Where a label's lengths meet a device context: sets the context's mapping for a view
// mode (actual size, fit to the window, zoomed), keeps the host's scroll bars in step, and
// converts points, rectangles and sizes between actual units (tenths of a millimetre, y
// downward), the rotated view and device pixels. Conversions use the mapping constants
// held in the label, captured by GetMappingConstants.
#pragma once
#include <initializer_list>

#include "engine/core/view/LabelView.h"
#include "platform/gdi/GdiTypes.h"

class ILabel;

class CMappingMode {
 public:
  CMappingMode(tagLABEL_VIEW* view = nullptr, ILabel* label = nullptr) : view_(view), label_(label) {}
  void Attach(tagLABEL_VIEW* view, ILabel* label) {
    view_ = view;
    label_ = label;
  }

  void SetLabelViewMode(HDC dc, int mode) { SetLabelViewModeEx(dc, mode, 0); }
  void SetLabelViewModeEx(HDC dc, int mode, int keepRectangle);
  int GetMappingConstants(HDC dc);
  int IsScrollModeChanged() const { return scrollModeChanged_; }
  int GetViewMode() const { return viewMode_; }

  void ActualToDevice(RECT* out, const RECT* in) const;
  void DeviceToActual(RECT* out, const RECT* in) const;
  void ActualSizeToDevice(POINT* out, const POINT* in) const;
  void DeviceSizeToActual(POINT* out, const POINT* in) const;
  int DeviceSizeToActualX(int value) const;
  void ActualToRotated(int* outX, int* outY, int x, int y) const;
  void RotatedToActual(int* outX, int* outY, int x, int y) const;
  void ActualToRotatedToDevice(RECT* out, const RECT* in) const;
  void DeviceToRotatedToActual(RECT* out, const RECT* in) const;
  void PointActualToRotatedToDevice(POINT* out, const POINT* in) const;
  void PointDeviceToRotatedToActual(POINT* out, const POINT* in) const;

 private:
  struct Available {
    int width, height;
  };
  Available TakeRectangle(bool readClient) const;
  bool HasGuiHost() const;
  bool ScrollNoticesHeld() const;
  long SendGui(int code, std::initializer_list<long> words, int* pointer) const;
  void SetUpFit(HDC dc, int mode, int keepRectangle, Available avail, POINT labelPixels);
  void SetUpScaled(HDC dc, int mode, int keepRectangle, Available avail, POINT labelPixels);

  tagLABEL_VIEW* view_;
  ILabel* label_;
  int scrollModeChanged_ = 0;
  int viewMode_ = 0;
};
