// The module's entry points and the drawing of the diagram, on our device contexts.
#include "modules/designer/sizeview/SizeView.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "modules/designer/sizeview/SizeViewContext.h"
#include "platform/WinMath.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"
#include "platform/memory/SessionHandles.h"
#include "platform/module/EntryGuard.h"

using namespace sizeview;

namespace {

constexpr char kModule[] = "SizeView";

// Holds the open sessions by handle. The entry points below turn a handle into a Context through
// this table and return early when it gives null.
plat::SessionHandles<Context, kCheckWord>& Contexts() {
  static plat::SessionHandles<Context, kCheckWord> contexts;
  return contexts;
}

// Pens, brushes and fonts made for one drawing, deleted with it: the context is left with
// the stock pen and brush and the font it had, and only then are the objects deleted.
class Objects {
 public:
  explicit Objects(HDC dc) : dc_(dc) {}
  Objects(const Objects&) = delete;
  Objects& operator=(const Objects&) = delete;
  ~Objects() {
    SelectObject(dc_, GetStockObject(BLACK_PEN));
    SelectObject(dc_, GetStockObject(WHITE_BRUSH));
    font_.reset();
  }
  // A null handle is returned but not kept. Selecting it then has no effect, so drawing goes on
  // with the object selected before.
  template <class H>
  H Own(H h) {
    if (h) owned_.emplace_back(h);
    return h;
  }
  void Select(HGDIOBJ o) { SelectObject(dc_, o); }
  void SelectFont(HFONT f) {
    if (font_ && *font_)
      SelectObject(dc_, f);  // the font to put back is the one met first
    else
      font_.emplace(dc_, f);
  }

 private:
  HDC dc_;
  std::vector<plat::gdi::Owned<HGDIOBJ>> owned_;
  std::optional<plat::gdi::SelectedObject> font_;
};

// Rectangle leaves out the right and bottom edge, so the outline runs along r - 1 and b - 1.
// Callers add 1 or 2 to their last pixel for that reason.
void Box(HDC dc, Objects& objects, COLORREF fill, COLORREF outline, int l, int t, int r, int b) {
  objects.Select(objects.Own(CreateSolidBrush(fill)));
  objects.Select(objects.Own(CreatePen(PS_SOLID, 1, outline)));
  Rectangle(dc, l, t, r, b);
}

// Draws a white letter in a coloured box and puts the text settings back, since the context may
// belong to the caller. With boxSize 14 the box is 15 pixels square and the letter is centred on x
// + 7.
void LetterBox(HDC dc, const Context& ctx, int x, int y, char16_t letter, COLORREF colour) {
  Objects objects(dc);
  Box(dc, objects, colour, RGB(0, 0, 0), x, y, x + ctx.boxSize + 1, y + ctx.boxSize + 1);
  objects.SelectFont(objects.Own(CreateFontW(ctx.boxSize, 0, 0, 0, FW_HEAVY, 0, 0, 0, 0, 0, 0, 0, 0, u"Arial")));
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColour = SetTextColor(dc, RGB(255, 255, 255));
  const UINT oldAlign = SetTextAlign(dc, TA_CENTER | TA_TOP);
  TextOutW(dc, x + (ctx.boxSize + 1) / 2, y, &letter, 1);
  SetTextAlign(dc, oldAlign);
  SetTextColor(dc, oldColour);
  SetBkMode(dc, oldMode);
}

// One indicator bar (2 pixels thick) from `from` to `to` along x (horizontal) or y.
void Indicator(HDC dc, const Context& ctx, RECT bar, bool horizontal, char16_t letter, COLORREF colour) {
  const int length = horizontal ? bar.right - bar.left : bar.bottom - bar.top;
  Objects objects(dc);
  // Bars up to 22 pixels have no room for a letter box and carry the indicator colour themselves.
  // Longer ones are black, with the colour in the box. Arrowheads start above 24, so 23 and 24 get
  // a letter without arrows.
  const COLORREF drawn = length > 22 ? RGB(0, 0, 0) : colour;
  objects.Select(objects.Own(CreatePen(PS_SOLID, 1, drawn)));
  objects.Select(objects.Own(CreateSolidBrush(drawn)));
  Rectangle(dc, bar.left, bar.top, bar.right, bar.bottom);
  if (length > 24) {
    // Each pass draws one line across the bar at both ends, stepping inwards. LineTo leaves out
    // its end point, so the lines are 4, 6, 8 and 10 pixels long on a bar 2 pixels thick, which
    // makes the arrowheads.
    for (int n = 1; n <= 4; ++n) {
      if (horizontal) {
        for (int x : {bar.left + n - 1, bar.right - n}) {
          MoveToEx(dc, x, bar.top - n, nullptr);
          LineTo(dc, x, bar.bottom + n);
        }
      } else {
        for (int y : {bar.top + n - 1, bar.bottom - n}) {
          MoveToEx(dc, bar.left - n, y, nullptr);
          LineTo(dc, bar.right + n, y);
        }
      }
    }
  }
  if (length > 22) {
    const int half = ctx.boxSize / 2;
    const int cx = horizontal ? (bar.left + bar.right) / 2 : bar.left + 1;
    const int cy = horizontal ? bar.top + 1 : (bar.top + bar.bottom) / 2;
    LetterBox(dc, ctx, cx - half, cy - half, letter, colour);
  }
}

RECT HorizontalBar(int x1, int x2, int y) { return RECT{x1, y, x2, y + 2}; }
RECT VerticalBar(int x, int y1, int y2) { return RECT{x, y1, x + 2, y2}; }

// Scales the layout into the rectangle, draws it off screen and copies it over. It writes to the
// caller's Layout: columns and rows below 1 become 1, and printableHeight becomes height if the
// whole label is printable. Scale and indicator positions are left in the context. The result is 1
// even when nothing was drawn.
int Visualize(Context& ctx, HDC target, const RECT& rect, Layout& L, bool whole, bool show) {
  if (L.columns < 1) L.columns = 1;
  if (L.rows < 1) L.rows = 1;
  ctx.partialNext = L.partialNext != 0;
  ctx.wholePrintable = whole;
  if (whole) L.printableHeight = L.height;

  const int lb = show ? ctx.leftBand : 0, tb = show ? ctx.topBand : 0;
  ctx.usedLeftBand = lb;
  ctx.usedTopBand = tb;
  // Right and bottom count as part of the rectangle: without bands, 0 to 199 gives 200 pixels.
  const int W = rect.right + 1 - rect.left - lb, H = rect.bottom - rect.top - tb + 1;
  // A rectangle without room or a layout without extent draws nothing (no division by 0).
  if (W <= 0 || H <= 0) return 1;
  const int areaAspect = plat::MulDiv(1000, W, H);

  // Length covered along one axis. Three labels of 50 at a pitch of 60 cover 60 * 2 + 50 = 170. A
  // single label with that pitch and a partial next one covers 60 + 15 = 75. Without a pitch just
  // the label counts, and noPitch suppresses the pitch indicator.
  auto extent = [&](int count, int pitch, int size, bool* noPitch) {
    *noPitch = false;
    if (count > 1) return pitch * (count - 1) + size;
    if (pitch != 0) return std::max(pitch + (ctx.partialNext ? size * 30 / 100 : 0), size);
    *noPitch = true;
    return size;
  };
  const int totalX = extent(L.columns, L.horizontalPitch, L.width, &ctx.noHorizontalPitch) + L.leftMargin;
  const int totalY = extent(L.rows, L.verticalPitch, L.height, &ctx.noVerticalPitch) + L.topMargin;
  if (totalX <= 0 || totalY <= 0) return 1;
  const int contentAspect = plat::MulDiv(1000, totalX, totalY);
  if (contentAspect <= 0) return 1;

  RECT page{lb, tb, rect.right - rect.left, rect.bottom - rect.top};
  // Fits the page into the area by comparing width to height in thousandths. An area of 400 by 400
  // has 1000; content at 2000 is wider, so it takes the full width and 400 * 1000 / 2000 = 200 of
  // the height, moved down by 100 to centre it.
  if (areaAspect < contentAspect) {
    const int v = plat::MulDiv(W, 1000, contentAspect);
    page.top += (H - v) / 2;
    page.bottom = page.top + v - 1;
  } else {
    const int v = plat::MulDiv(contentAspect, H, 1000);
    page.left += (W - v) / 2;
    page.right = page.left + v - 1;
  }
  // Pixels per layout unit in thousandths, taken from the rounded page separately for each axis.
  ctx.scaleX = plat::MulDiv(1000, page.right - page.left + 1, totalX);
  ctx.scaleY = plat::MulDiv(1000, page.bottom - page.top + 1, totalY);
  auto px = [&](int v) { return plat::MulDiv(v, ctx.scaleX, 1000); };
  auto py = [&](int v) { return plat::MulDiv(v, ctx.scaleY, 1000); };

  const int bw = W + lb + 2, bh = tb + H + 1;
  // Drawing goes to a bitmap first, so the target receives the finished picture in one copy.
  plat::gdi::BitmapCanvas canvas;
  if (!canvas.Hold(CreateCompatibleDC(target), CreateCompatibleBitmap(plat::gdi::ScreenDC(), bw, bh)))
    return 1;  // nothing drawn: the target stays as it was
  HDC mem = canvas.dc();
  {
    // The inner block ends the life of these objects while the canvas still exists, so they are
    // deselected from its context before it goes.
    Objects objects(mem);
    const COLORREF black = RGB(0, 0, 0);
    Box(mem, objects, ctx.colours[kBackFill], ctx.colours[kBackOutline], 0, 0, bw, bh);
    if (show)
      Box(mem, objects, ctx.colours[kBand], black, page.left - lb, page.top - tb, page.right + 2, page.bottom + 2);
    Box(mem, objects, ctx.colours[kPage], black, page.left, page.top, page.right + 2, page.bottom + 2);

    // A partial neighbour is drawn just for a single column that has a pitch; with several columns
    // the pitch is visible anyway. Rows follow the same rule.
    const bool partialColumn = L.columns == 1 && L.horizontalPitch != 0 && ctx.partialNext;
    const bool partialRow = L.rows == 1 && L.verticalPitch != 0 && ctx.partialNext;
    const int columns = L.columns + (partialColumn ? 1 : 0), rows = L.rows + (partialRow ? 1 : 0);
    const int fw = px(L.width), fh = py(L.height);
    HBRUSH hatch = objects.Own(CreateHatchBrush(HS_DIAGCROSS, ctx.colours[kHatch]));
    // Transparent mode lets the label colour show between the hatch lines.
    const int oldMode = SetBkMode(mem, TRANSPARENT);
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        // The offset is summed in layout units and converted once, so rounding errors do not add
        // up from column to column.
        const int x = page.left + px(c * L.horizontalPitch + L.leftMargin);
        const int y = page.top + py(r * L.verticalPitch + L.topMargin);
        const int w = partialColumn && c == columns - 1 ? fw * 30 / 100 : fw;
        const int h = partialRow && r == rows - 1 ? fh * 30 / 100 : fh;
        Box(mem, objects, ctx.colours[kLabel], black, x, y, x + w, y + h);
        // The printable part is limited to the height really drawn, as a partial row can be lower
        // than the printable height. The rest below it is hatched; a negative printable height
        // hatches the whole label.
        const int printable = std::min({py(L.printableHeight), fh, h});
        if (printable < h) {
          RECT unprintable{x, y + std::max(printable, 0), x + w, y + h};
          FillRect(mem, &unprintable, hatch);
        }
      }
    }
    SetBkMode(mem, oldMode);

    const int fx = page.left + px(L.leftMargin), fy = page.top + py(L.topMargin);
    ctx.firstLabel = {fx, fy};
    const int secondColumnX = fx + px(L.horizontalPitch), secondRowY = fy + py(L.verticalPitch);
    const int printable = std::min(py(L.printableHeight), fh);
    // Adding back the top margin makes the page edge the reference. With a top band of 40, this
    // bar sits 13 pixels above the page and the D bar 26 + 4 = 30 above it, so the two do not
    // meet.
    ctx.indA = HorizontalBar(fx, fx + fw, fy - tb / 3 - py(L.topMargin));
    ctx.indD = HorizontalBar(fx, secondColumnX, fy - 2 * tb / 3 - 4 - py(L.topMargin));
    // Centred when it stands alone; at a third of the width when the C bar is drawn too and may
    // need the other side of the label.
    ctx.indB = VerticalBar(whole ? fx + fw / 2 : fx + fw / 3, fy + 1, fy + fh);
    // Goes to the second column if there is one, else to the second row, else to two thirds of the
    // single label, where it stays clear of the B bar at one third.
    if (L.columns > 1) ctx.indC = VerticalBar(secondColumnX + fw / 3, fy + 1, fy + printable);
    else if (L.rows > 1) ctx.indC = VerticalBar(fx + fw / 3, secondRowY + 1, secondRowY + printable);
    else ctx.indC = VerticalBar(fx + 2 * fw / 3, fy + 1, fy + printable);
    ctx.indE = VerticalBar(fx - lb / 2 - px(L.leftMargin), fy, secondRowY);
    // The positions above are computed even when the indicators are hidden; only the drawing
    // depends on this.
    if (show) {
      if (!ctx.noVerticalPitch) Indicator(mem, ctx, ctx.indE, false, u'E', ctx.colours[kIndE]);
      Indicator(mem, ctx, ctx.indB, false, u'B', ctx.colours[kIndB]);
      if (!whole) Indicator(mem, ctx, ctx.indC, false, u'C', ctx.colours[kIndC]);
      Indicator(mem, ctx, ctx.indA, true, u'A', ctx.colours[kIndA]);
      if (!ctx.noHorizontalPitch) Indicator(mem, ctx, ctx.indD, true, u'D', ctx.colours[kIndD]);
    }
  }
  BitBlt(target, rect.left, rect.top, bw, bh, mem, 0, 0, SRCCOPY);
  return 1;
}

}  // namespace

namespace sizeview {

// The sizes are based on 96 dpi: at 144 dpi dpiPercent is 150, which gives a box of 21 and bands
// of 45 and 60. They are computed from dpiPercent, so the class must declare that member before
// them.
Context::Context(int dpiX)
    : dpiPercent(std::max(1, dpiX) * 100 / 96),
      boxSize(plat::MulDiv(14, dpiPercent, 100)),
      leftBand(plat::MulDiv(30, dpiPercent, 100)),
      topBand(plat::MulDiv(40, dpiPercent, 100)) {}

void* OpenContext(int dpiX) {
  auto ctx = std::make_unique<Context>(dpiX);
  void* handle = Contexts().Open(ctx.get());
  // Ownership passes to the handle table only once a handle exists; if Open fails, the unique_ptr
  // deletes the context.
  if (handle) ctx.release();
  return handle;
}

}  // namespace sizeview

OVN_EXPORT void* SizeView_InitSession() {
  return plat::GuardEntry(kModule, "SizeView_InitSession", static_cast<void*>(nullptr),
                          [] { return OpenContext(GetDeviceCaps(plat::gdi::ScreenDC(), LOGPIXELSX)); });
}

OVN_EXPORT int SizeView_SetColors(void* context, COLORREF c1, COLORREF c2, COLORREF c3, COLORREF c4, COLORREF c5,
                                  COLORREF c6, COLORREF c7, COLORREF c8, COLORREF c9, COLORREF c10, COLORREF c11) {
  return plat::GuardEntry(kModule, "SizeView_SetColors", 0, [&] {
    Context* ctx = Contexts().Find(context);
    if (!ctx) return 0;
    // The position of an argument is its index in ctx->colours, so the order here has to match the
    // colour constants used in Visualize.
    const COLORREF colours[kColours] = {c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11};
    std::copy(std::begin(colours), std::end(colours), ctx->colours);
    return 1;
  });
}

OVN_EXPORT int SizeView_Visualize(void* context, HDC dc, const RECT* rect, Layout* layout, int wholeLabelPrintable,
                                  int showIndicators) {
  return plat::GuardEntry(kModule, "SizeView_Visualize", 0, [&] {
    Context* ctx = Contexts().Find(context);
    // Without a session, a context, a rectangle or a layout the result is 0. Past this check
    // Visualize returns 1, also for a rectangle too small to draw in.
    if (!ctx || !dc || !rect || !layout) return 0;
    return Visualize(*ctx, dc, *rect, *layout, wholeLabelPrintable != 0, showIndicators != 0);
  });
}

OVN_EXPORT void SizeView_ShowReferenceIndicator(void* context, HDC dc, int x, int y, int letter, COLORREF colour) {
  plat::GuardEntry(kModule, "SizeView_ShowReferenceIndicator", [&] {
    Context* ctx = Contexts().Find(context);
    if (!ctx || !dc) return;
    // Keeps the right edge in place as the box grows: it ends at x + 15 whatever boxSize is. At 14
    // the box starts at x, at 21 it starts 7 pixels further left.
    LetterBox(dc, *ctx, x - ctx->boxSize + 14, y, char16_t(letter), colour);
  });
}

OVN_EXPORT int SizeView_ExitSession(void* context) {
  return plat::GuardEntry(kModule, "SizeView_ExitSession", 0, [&] {
    // Close takes the context out of the table and hands it back to be deleted here, so a second
    // call with the same handle finds nothing and returns 0.
    Context* ctx = Contexts().Close(context);
    if (!ctx) return 0;
    delete ctx;
    return 1;
  });
}
