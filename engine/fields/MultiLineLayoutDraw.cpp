// Drawing of multi-line text: the background of the box, the lines from the origin across
// the box, each line's tab sections, and each section's style runs on one baseline.
#include <algorithm>

#include "engine/core/fonts/TTfont.h"
#include "engine/fields/MultiLineLayout.h"
#include "engine/label/model/Field.h"
#include "engine/label/drawing/FieldTextLine.h"
#include "engine/label/model/Label.h"
#include "platform/WinMath.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"
#include "platform/gdi/QuarterTurn.h"

namespace mlayout {

namespace {

constexpr int kMultiLineLayoutDrawSizeMark = 0x4000;
constexpr COLORREF kMultiLineLayoutDrawWhite = 0xFFFFFF;
constexpr int kFieldType = 7;
// A run's box reaches this far past its measured height, so that rounding between the
// measuring and the drawing resolution never makes the text look too high for it.
constexpr int kRunSlack = 4;

// `p` moved `along` the lines' direction and `across` them (towards the following lines).
POINT Move(POINT p, int rotation, int along, int across) { return quarterturn::AlongAcross(p, rotation, along, across); }

// The rectangle from `along0` to `along1` and `across0` to `across1` of the frame at `p`.
RECT FrameRect(POINT p, int rotation, int along0, int along1, int across0, int across1) {
  const POINT a = Move(p, rotation, along0, across0), b = Move(p, rotation, along1, across1);
  return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// How far the box reaches along the lines from `p`.
int ReachFrom(const RECT& box, POINT p, int rotation) {
  switch (rotation & 3) {
    case 1:
      return box.bottom - p.y;
    case 2:
      return p.x - box.left;
    case 3:
      return p.y - box.top;
    default:
      return box.right - p.x;
  }
}

// Whether the rectangle passes the box's far side across the lines.
bool PastFarSide(const RECT& r, const RECT& box, int rotation) {
  switch (rotation & 3) {
    case 1:
      return r.left < box.left;
    case 2:
      return r.top < box.top;
    case 3:
      return r.right > box.right;
    default:
      return r.bottom > box.bottom;
  }
}

}  // namespace

COLORREF CMultiLineLayout::ForegroundColour() {
  const tagFIELD& rec = field_->Record();
  const COLORREF rgb =
      field_->IsColorGivenInRGB() ? field_->GetRGBcolor(0) : field_->GetRGBFromIndex(rec.headNumber, 0);
  return rgb & 0xFFFFFF;
}

// The field's own background colour when it has one on this printer (pre-printed, or a
// TrueType font on a colour printer); false for paper white.
bool CMultiLineLayout::BackgroundColour(COLORREF* out) {
  const tagFIELD& rec = field_->Record();
  const bool colour = label_->Printer().ColourPrinter() != 0;
  if (!rec.prePrinted && !(colour && s_.TrueType())) return false;
  COLORREF rgb = field_->IsColorGivenInRGB() ? field_->GetRGBcolor(1) : field_->GetRGBFromIndex(rec.headNumberBK, 1);
  rgb &= 0xFFFFFF;
  if (rgb == ForegroundColour()) rgb ^= 0xFFFFFF;
  *out = rgb;
  return true;
}

void CMultiLineLayout::PaintDrawMultiTextField(HDC dc, const RECT& box, std::u16string_view text) {
  if (!dc || !label_ || !field_) return;
  COLORREF background = kMultiLineLayoutDrawWhite;
  const bool ownBackground = BackgroundColour(&background);
  if (s_.inverse) {
    // The black box reaches a little past the text.
    const int dx = (box.right - box.left) * 2 / 100, dy = (box.bottom - box.top) * 2 / 100;
    RECT grown{std::max<LONG>(0, box.left - dx), std::max<LONG>(0, box.top - dy),
               std::min<LONG>(label_->Record().width, box.right + dx),
               std::min<LONG>(label_->Record().height, box.bottom + dy)};
    plat::gdi::OwnedBrush brush(CreateSolidBrush(ForegroundColour()));
    FillRect(dc, &grown, brush);
  } else if (ownBackground && !s_.transparent) {
    plat::gdi::OwnedBrush brush(CreateSolidBrush(background));
    FillRect(dc, &box, brush);
  }
  DrawMultiTextField(dc, box, text, false);
}

void CMultiLineLayout::SetTextColorsAndBackgroundMode(HDC dc) {
  COLORREF background = kMultiLineLayoutDrawWhite;
  SetTextColorsAndBackgroundMode(dc, BackgroundColour(&background) ? background : kMultiLineLayoutDrawWhite);
}

void CMultiLineLayout::SetTextColorsAndBackgroundMode(HDC dc, COLORREF background) {
  int mode = TRANSPARENT;
  if (s_.TrueType() && label_->Printer().ColourPrinter()) {
    if (s_.transparent) {
      background = kMultiLineLayoutDrawWhite;
    } else {
      mode = OPAQUE;
    }
  } else {
    const COLORREF paper = label_->PaperColor() & 0xFFFFFF;
    background = paper ? paper : kMultiLineLayoutDrawWhite;
    mode = s_.inverse ? OPAQUE : TRANSPARENT;
  }
  SetBkMode(dc, mode);
  const tagFIELD& rec = field_->Record();
  field_->SetTextColorsEx(dc, s_.inverse ? 1 : 0, rec.prePrinted ? 0 : rec.printDisabled, background);
}

void CMultiLineLayout::DrawMultiTextField(HDC dc, const RECT& box, std::u16string_view text, bool printing) {
  if (!dc || !label_ || !field_) return;
  lastStart_ = -1;
  const StyleScope marksDecide(*this, text);
  DrawThisMultiTextField(dc, box, text, printing);
}

void CMultiLineLayout::DrawThisMultiTextField(HDC dc, const RECT& box, std::u16string_view text, bool printing) {
  const int rotation = s_.rotation & 3;
  extentAlong_ = quarterturn::Along(box, rotation);
  // Measured on a context of its own: the drawing context's mapping must not change sizes.
  plat::gdi::OwnedDC measure(CreateCompatibleDC(nullptr));
  widestLast_ = CalcMaxLengthOfLastTabSectionOfMultiLines(measure, text);
  const std::vector<std::u16string> lines = SplitLines(text);
  RECT originBox = box;
  int x = 0, y = 0;
  LabGetPrintOrigin(label_, int(lines.size()), s_.font, rotation, &originBox, &x, &y);
  const POINT origin{x, y};
  if (!printing) SetTextColorsAndBackgroundMode(dc);
  const int spacing = getActualInterSpace(label_, s_.font, s_.widthCode, s_.spacingCode);
  RunState state = s_.StartState();
  int across = 0;
  for (const std::u16string& line : lines) {
    RunState drawState = state;
    descent_ = 0;
    const LineLayout laid = LayOutLine(measure, line, state);
    POINT start = Move(origin, rotation, 0, across);
    if (s_.alignment == 1 || s_.alignment == 2)
      CField::AdjustStartPositionForAlignment(s_.alignment, rotation, &box, &start, laid.size.cx);
    const int extent = s_.fixedFontSize ? extentAlong_ + 1 : int(laid.size.cx);
    const int height = int(laid.size.cy);
    const RECT lineRect = FrameRect(start, rotation, 0, extent, 0, height);
    const bool dropped = !printing && s_.fixedFontSize && PastFarSide(lineRect, box, rotation);
    if (!dropped) {
      // Every run of the line sits on the baseline of its tallest font.
      int lineAscent = 0;
      RunState probe = drawState;
      for (const Section& section : laid.sections)
        ForEachRun(section.text, probe, [&](std::u16string_view, const RunState& in) {
          lineAscent = std::max(lineAscent, RunAscent(measure, in));
        });
      for (std::size_t i = 0; i < laid.sections.size(); ++i) {
        int offset = laid.sections[i].offset;
        if (i + 1 == laid.sections.size() && i > 0) offset = LastSectionOffset(offset, ReachFrom(box, start, rotation));
        DrawSection(dc, Move(start, rotation, offset, 0), box, laid.sections[i].text, drawState, lineAscent, spacing);
      }
    }
    across += s_.lineDistance ? s_.lineDistance : height;
  }
  if (!printing) field_->SetTextColorsEx(dc, 0, 0, kMultiLineLayoutDrawWhite);
}

int CMultiLineLayout::LastSectionOffset(int offset, int reach) {
  if (lastStart_ >= 0) return lastStart_;
  const int space = reach - offset;
  if (space < widestLast_) {
    // the widest last section ends at the box edge, and every later one starts with it
    lastStart_ = std::max(0, offset - (widestLast_ - space));
    return lastStart_;
  }
  return offset;
}

int CMultiLineLayout::RunAscent(HDC dc, const RunState& state) {
  if (!s_.TrueType()) return 0;
  int width = 0, height = 0;
  RunCodes(state, &width, &height);
  CTTfont tt(label_, nullptr);
  plat::gdi::OwnedFont font(tt.ttFieldFont(s_.ttName, WORD(width), WORD(height), WORD(RunStyle(state)), 0, 0, 0,
                                           s_.naturalWidth || (width & ~kMultiLineLayoutDrawSizeMark) == 0));
  if (!font) return 0;
  plat::gdi::SelectedObject withFont(dc, font);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  return tm.tmAscent;
}

void CMultiLineLayout::DrawSection(HDC dc, POINT start, const RECT& box, std::u16string_view section, RunState& state,
                                   int lineAscent, int spacing) {
  const int rotation = s_.rotation & 3;
  const int reach = ReachFrom(box, start, rotation);
  plat::gdi::OwnedDC measure(CreateCompatibleDC(nullptr));
  int along = 0;
  auto drawRun = [&](std::u16string_view run) {
    int runDescent = 0;
    const SIZE size = MeasureRun(measure, run, state, &runDescent);
    // Runs of smaller fonts move down by what their ascent lacks: one baseline for all.
    const int top = lineAscent - RunAscent(measure, state);
    const int end = std::min(along + int(size.cx), reach);
    if (end > along) {
      int width = 0, height = 0;
      RunCodes(state, &width, &height);
      const int style = RunStyle(state);
      plat::gdi::OwnedFont font;
      if (s_.TrueType()) {
        CTTfont tt(label_, nullptr);
        font.reset(tt.ttFieldFont(s_.ttName, WORD(width), WORD(height), WORD(style), rotation, 0, 0,
                                  s_.naturalWidth || (width & ~kMultiLineLayoutDrawSizeMark) == 0));
      } else {
        const std::u16string text(run);
        font.reset(reinterpret_cast<HFONT>(label_->FieldFont(reinterpret_cast<std::intptr_t>(dc), text.c_str(),
                                                             s_.font, width, height, style, rotation, s_.spacingCode,
                                                             s_.fontHigh)));
      }
      LOGFONTW lf{};
      if (font) GetObjectW(font, sizeof lf, &lf);
      const POINT at = Move(start, rotation, along, top);
      FieldTextLine line;
      line.box = FrameRect(start, rotation, along, end, top, top + int(size.cy) + kRunSlack);
      line.x = at.x;
      line.y = at.y;
      line.text = run.data();
      line.count = int(run.size());
      line.spacing = spacing;
      line.rotation = rotation;
      line.font = &lf;
      line.printerFont = s_.font;
      line.sizeValue = s_.spacingCode;
      line.widthCode = width;
      line.heightCode = height;
      line.styleWord = style;
      line.driverField = field_->Record().headNumber;
      line.fitMode = kFieldType;
      field_->FieldTextOutCommon(dc, line);
    }
    along += int(size.cx);
  };
  ForEachRun(section, state, [&](std::u16string_view run, const RunState&) { drawRun(run); });
}

}  // namespace mlayout
