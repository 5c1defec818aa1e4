#include "modules/barcode/BarcodeEngine/DcSurface.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"
#include "platform/gdi/FillRects.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"
#include "platform/gdi/QuarterTurn.h"
#include "platform/text/Codepage.h"

namespace bce {
namespace {

constexpr std::size_t kMaxData = 4000;  // longer data is refused, not cut

// Bars as filled rectangles of the colour: the same pixels as a rectangle drawn with a solid
// brush and a one-pixel pen of that colour, in one fill instead of a fill and four edges.
// The bars are gathered and filled in one call, before the text and at the end.
class DcSurface : public Surface {
 public:
  DcSurface(HDC dc, COLORREF colour)
      : dc_(dc),
        colour_(colour),
        brush_(CreateSolidBrush(colour)),
        pen_(CreatePen(PS_SOLID, 1, colour)),
        withBrush_(dc, brush_),
        withPen_(dc, pen_) {
    bars_.reserve(128);  // most symbols have fewer bars: one allocation
    SetTextColor(dc_, colour_);
  }
  DcSurface(const DcSurface&) = delete;
  DcSurface& operator=(const DcSurface&) = delete;
  // The font is put back before it is deleted, which a selected font refuses. The text
  // colour and background mode are the saved context's, restored by the caller.
  ~DcSurface() override {
    if (oldFont_) SelectObject(dc_, oldFont_);
  }

  void Bar(const RECT& r) override { bars_.push_back(r); }
  void Text(const TextItem& t, const Frame& f) override;
  void FillBars() {
    if (!bars_.empty()) FillRects(dc_, bars_.data(), int(bars_.size()), brush_);
    bars_.clear();
  }

 private:
  int Extent(const std::u16string& s) const {
    SIZE size{};
    GetTextExtentPoint32W(dc_, s.data(), int(s.size()), &size);
    return size.cx;
  }

  HDC dc_;
  COLORREF colour_;
  plat::gdi::OwnedBrush brush_;
  plat::gdi::OwnedPen pen_;
  // put back before the brush and pen are deleted
  plat::gdi::SelectedObject withBrush_;
  plat::gdi::SelectedObject withPen_;
  std::vector<RECT> bars_;
  // The font of the last text, kept for the next text of the same cell: a symbol's texts
  // mostly share theirs. It stays selected from the first text to the end (bars do not use it).
  struct FontKey {
    int height, width, escapement;
    bool defaultCharset;
    bool operator==(const FontKey&) const = default;
  };
  FontKey fontKey_{};
  plat::gdi::OwnedFont font_;
  HGDIOBJ oldFont_ = nullptr;
  int mode_ = -1;  // the background mode set last; none yet
};

void DcSurface::Text(const TextItem& t, const Frame& f) {
  FillBars();
  if (t.height <= 0) return;
  int escapement = f.rotation ? 3600 - 900 * f.rotation : 0;
  static const char16_t kFace[] = u"Arial";
  const FontKey key{t.height, t.width, escapement, t.defaultCharset};
  if (!font_ || !(key == fontKey_)) {
    plat::gdi::OwnedFont next(CreateFontW(-t.height, t.width, escapement, escapement, 900, 0, 0, 0,
                                          t.defaultCharset ? DEFAULT_CHARSET : ANSI_CHARSET, 0, 0, 0, 0, kFace));
    if (next) {
      HGDIOBJ previous = SelectObject(dc_, next);
      if (!oldFont_) oldFont_ = previous;
    } else if (oldFont_) {
      SelectObject(dc_, std::exchange(oldFont_, nullptr));  // the context's own font, as without one
    }
    font_ = std::move(next);  // the one it replaces is no longer selected
    fontKey_ = key;
  }
  const int mode = t.transparent ? TRANSPARENT : OPAQUE;
  if (mode != mode_) {
    SetBkMode(dc_, mode);
    mode_ = mode;
  }
  std::u16string text = plat::AnsiToUtf16(t.text);
  int box = std::max(0, t.boxEnd - t.boxStart);
  if (t.step == 0) {
    int width = Extent(text);
    int x = t.leftAligned ? t.boxStart : t.boxStart + (box - width) / 2;
    POINT p = f.MapPoint(x, t.top);
    TextOutW(dc_, p.x, p.y, text.data(), int(text.size()));
  } else {
    int n = int(text.size());
    int step = t.step + Extent(text.substr(0, 1));
    if (n > 0 && step * n > box) step = (box + 1) / n;
    int total = step * n;
    int x = t.leftAligned ? t.boxStart : t.boxStart + (box - total) / 2;
    // Ordinary characters go out in runs with fixed advances; a control character is shown as
    // the letter 64 higher in swapped colours.
    COLORREF background = GetBkColor(dc_);
    std::vector<int> advances(text.size(), step);
    std::size_t i = 0;
    while (i < text.size()) {
      POINT p = f.MapPoint(x + int(i) * step, t.top);
      if (text[i] < 32) {
        char16_t shown = char16_t(text[i] + 64);
        SetTextColor(dc_, background);
        COLORREF oldBack = SetBkColor(dc_, colour_);
        int mode = SetBkMode(dc_, OPAQUE);
        TextOutW(dc_, p.x, p.y, &shown, 1);
        SetBkMode(dc_, mode);
        SetBkColor(dc_, oldBack);
        SetTextColor(dc_, colour_);
        ++i;
        continue;
      }
      std::size_t run = i;
      while (run < text.size() && text[run] >= 32) ++run;
      ExtTextOutW(dc_, p.x, p.y, 0, nullptr, text.data() + i, UINT(run - i), advances.data());
      i = run;
    }
  }
}

// The context's mapping, saved and switched to device pixels for the drawing.
class DevicePixels {
 public:
  explicit DevicePixels(HDC dc) : dc_(dc) { saved_ = SaveDC(dc); }
  ~DevicePixels() { RestoreDC(dc_, saved_); }
  DevicePixels(const DevicePixels&) = delete;
  DevicePixels& operator=(const DevicePixels&) = delete;
  void Switch() {
    SetMapMode(dc_, MM_TEXT);
    SetWindowOrgEx(dc_, 0, 0, nullptr);
    SetViewportOrgEx(dc_, 0, 0, nullptr);
  }

 private:
  HDC dc_;
  int saved_;
};

// A length along or across the symbol in device units: only the scaling applies.
int ScaleToDevice(HDC dc, int length, bool alongX) {
  POINT p[2] = {{0, 0}, {alongX ? length : 0, alongX ? 0 : length}};
  LPtoDP(dc, p, 2);
  return std::abs(alongX ? p[1].x - p[0].x : p[1].y - p[0].y);
}

int ScaleToLogical(HDC dc, int length, bool alongX) {
  POINT p[2] = {{0, 0}, {alongX ? length : 0, alongX ? 0 : length}};
  DPtoLP(dc, p, 2);
  return std::abs(alongX ? p[1].x - p[0].x : p[1].y - p[0].y);
}

Frame DeviceFrame(HDC dc, const RECT& r, int rotation) {
  POINT p[2] = {{r.left, r.top}, {r.right, r.bottom}};
  LPtoDP(dc, p, 2);
  Frame f;
  f.left = std::min(p[0].x, p[1].x);
  f.top = std::min(p[0].y, p[1].y);
  f.width = std::abs(p[1].x - p[0].x);
  f.height = std::abs(p[1].y - p[0].y);
  f.rotation = rotation;
  return f;
}

int DrawOnDc(unsigned code, const DrawCall& c, int ms7Frame, int ms7Outer) {
  const Symbology* s = FindSymbology(code);
  if (!s || !c.dc || !c.rect || !c.data) return 0;
  std::string_view data(c.data, strnlen(c.data, kMaxData + 1));
  if (data.size() > kMaxData) return 0;
  bool lm1 = false;
  int textFlags = SplitPrinterName(data, c.textFlags, lm1);
  int rotation = c.rotation & 3;
  bool alongX = rotation % 2 == 0;

  DrawArgs a;
  DrawResult r;
  {
    DevicePixels pixels(c.dc);
    a.frame = DeviceFrame(c.dc, *c.rect, rotation);
    a.barHeight = ScaleToDevice(c.dc, c.barHeight, !alongX);
    a.ms7Frame = ScaleToDevice(c.dc, ms7Frame, alongX);
    a.ms7OuterLength = ScaleToDevice(c.dc, ms7Outer, alongX);
    pixels.Switch();
    a.ratio = c.ratio;
    a.text = textFlags != 0;
    a.lm1 = lm1;
    a.options = c.options;
    a.quietLead = c.quietLead & 0xFF;
    a.quietTrail = c.quietTrail & 0xFF;
    DcSurface surface(c.dc, c.colour);
    r = DrawSymbol(*s, data, a, surface);
    surface.FillBars();
  }
  if (!r.drawn) return 0;
  quarterturn::SetLengthAlong(*c.rect, rotation, ScaleToLogical(c.dc, r.end, alongX));
  return 1;
}

}  // namespace

int DrawThroughDc(unsigned code, const DrawCall& call) { return DrawOnDc(code, call, 0, 0); }

int DrawMs7ThroughDc(const DrawCall& call, int f) {
  if (!call.rect || f < 0) return 0;
  RECT& r = *call.rect;
  int rotation = call.rotation & 3;
  int outer = quarterturn::Along(r, rotation);
  RECT outerRect = r;
  r.left += f;
  r.top += f;
  r.right -= f;
  r.bottom -= f;
  if (r.right <= r.left || r.bottom <= r.top) return 0;
  DrawCall inner = call;
  inner.quietLead = inner.quietTrail = 14;
  int ok = DrawOnDc(OVBAR_MS7, inner, f, outer);
  if (ok && f > 0 && call.dc) {
    // The frame: four bands of the bar colour along the inside of the outer rectangle.
    const plat::gdi::OwnedBrush brush(CreateSolidBrush(call.colour));
    RECT bands[4] = {{outerRect.left, outerRect.top, outerRect.right, outerRect.top + f},
                     {outerRect.left, outerRect.bottom - f, outerRect.right, outerRect.bottom},
                     {outerRect.left, outerRect.top, outerRect.left + f, outerRect.bottom},
                     {outerRect.right - f, outerRect.top, outerRect.right, outerRect.bottom}};
    for (const RECT& b : bands) FillRect(call.dc, &b, brush);
  }
  return ok;
}

}  // namespace bce
