// The rasterisers of the drawing tools. They write the work image's pixels one at a time,
// in zoomed coordinates (image pixel (c, r) covers (c * zf, r * zf) up to the next
// multiple), so their steps fall where the tools' step arithmetic puts them at any zoom.
// Every write outside the image is dropped.
#pragma once
#include "logoeditor/DrawingSettings.h"

namespace logo {

class LogoImage;

// Styles 1 to 4 skip steps by a repeating pattern; any other style writes every step.
bool DashWrites(int style, int step);

class Raster {
 public:
  Raster(LogoImage& image, int zf) : image_(image), zf_(zf) {}

  // One pixel of the work image at zoomed (x, y); no colour writes nothing. Black and
  // white takes black only for a grey of 0.
  void Pixel(int x, int y, COLORREF c);
  // A stepped line of one pixel, both end points always written.
  void Line(int x1, int y1, int x2, int y2, COLORREF c, int style);
  // T strokes of Line, offset across the line's main direction and held inside the image.
  void ThickLine(int x1, int y1, int x2, int y2, COLORREF c, int style, double t);
  // The interior filled (when asked), then T outline rings centred on the edges.
  void Rectangle(int left, int top, int right, int bottom, COLORREF line, COLORREF fill, int style, double t,
                 bool withFill);
  // The ellipse inscribed in the rectangle, fill then outline; false when it is too thin
  // to draw (one image pixel or less either way).
  bool Ellipse(int left, int top, int right, int bottom, COLORREF line, COLORREF fill, int style, double t);
  // The square of T pixels a side that the brush and eraser leave at a point.
  void Stamp(int x, int y, COLORREF c, double t);

  int ClampX(int v) const;
  int ClampY(int v) const;

 private:
  void Run(int from, int y, COLORREF c, double t, bool mirrored);

  LogoImage& image_;
  int zf_;
};

}  // namespace logo
