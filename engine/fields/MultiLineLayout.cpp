// Measuring of multi-line text: runs between marks, tab-free pieces, lines with their tab
// stops, whole texts; and the origin, spacing and inverse word the drawing and the printing
// share.
#include "engine/fields/MultiLineLayout.h"

#include <algorithm>

#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "engine/core/fonts/TTfont.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/Label.h"
#include "platform/WinMath.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"
#include "platform/gdi/QuarterTurn.h"

namespace mlayout {

namespace {

constexpr int kMultiLineLayoutSizeMark = 0x4000;
constexpr int kSpacingBase = 400;
// The text of a line before its last tab that the tab model covers; tabs further on are
// laid out as spaces.
constexpr std::size_t kTabLineChars = 499;
constexpr int kStopCount = 32;

bool IsMark(char16_t c) {
  return c == kMarkBold || c == kMarkItalic || c == kMarkUnderline || c == kMarkHeight || c == kMarkStylesOff;
}

// Changes the state for the mark at piece[i]; returns the index of the mark's last character.
std::size_t ApplyMark(std::u16string_view piece, std::size_t i, RunState& state, int widthCode, int heightCode) {
  switch (piece[i]) {
    case kMarkBold:
      state.bold = !state.bold;
      break;
    case kMarkItalic:
      state.italic = !state.italic;
      break;
    case kMarkUnderline:
      state.underline = !state.underline;
      break;
    case kMarkStylesOff:
      state.bold = state.italic = state.underline = false;
      break;
    case kMarkHeight:
      if (state.height) {
        state.height = 0;
      } else if (i + 1 < piece.size()) {
        state.savedWidth = widthCode;
        state.savedHeight = heightCode;
        state.height = piece[i + 1];
        return i + 1;  // the height character is no text
      }
      break;
    default:
      break;
  }
  return i;
}

// The descent of a TrueType run's font in 0.1 mm, measured at the resolution the runs are
// measured at so that small heights keep their precision.
int RunDescent(HDC dc, CTTfont& tt, const std::u16string& face, int width, int height, int style, bool defaultWidth) {
  const int m = std::max(1, tt.GetLogicalScreenResolution());
  const int scaledHeight = plat::MulDiv(height & ~kMultiLineLayoutSizeMark, m, 254);
  const int scaledWidth = plat::MulDiv(width & ~kMultiLineLayoutSizeMark, m, 254);
  plat::gdi::OwnedFont font(tt.ttFieldFont(face, WORD(kMultiLineLayoutSizeMark | scaledWidth),
                                           WORD(kMultiLineLayoutSizeMark | std::min(scaledHeight, 0x3FFF)), WORD(style),
                                           0, 0, 0, defaultWidth));
  if (!font) return 0;
  plat::gdi::SelectedObject withFont(dc, font);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  return plat::MulDiv(tm.tmDescent, 254, m);
}

}  // namespace

int GetAlignInverse(CLabel* label, int font, int alignment, int flags) {
  const bool canInverse =
      font == 0 ||
      (label && (std::uint32_t(label->Printer().Capabilities()) & prncap::kInverse));
  return canInverse && (flags & 1) ? alignment | 0x8000 : alignment;
}

int getActualInterSpace(CLabel* label, int font, int widthCode, int spacingCode) {
  if (spacingCode == 0) spacingCode = kSpacingBase;
  if (font == 0 || !label || label->Printer().ScalableFont(font))
    return spacingCode - kSpacingBase;
  std::int32_t block[5] = {0, 0, font, widthCode, spacingCode};
  return label->Printer().CharStep(reinterpret_cast<std::intptr_t>(block));
}

void LabGetPrintOrigin(CLabel* label, int lines, int font, int rotation, RECT* box, int* x, int* y) {
  if (!box || !x || !y) return;
  const POINT start = quarterturn::StartCorner(*box, rotation);
  *x = start.x, *y = start.y;
  if (font && label) {
    label->Printer().ScalableFont(font);
    label->GetPrintOrigin(lines, rotation & 3, box, x, y);
  }
}

void CMultiLineLayout::ForEachRun(std::u16string_view piece, RunState& state,
                                  const std::function<void(std::u16string_view text, const RunState& state)>& run) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < piece.size(); ++i) {
    if (!IsMark(piece[i])) continue;
    if (i > start) run(piece.substr(start, i - start), state);
    i = ApplyMark(piece, i, state, s_.widthCode, s_.heightCode);
    start = i + 1;
  }
  if (start < piece.size()) run(piece.substr(start), state);
}

CMultiLineLayout::CMultiLineLayout(CLabel* label, CField* field, const MultiLineSettings& settings)
    : label_(label), field_(field), s_(settings) {
  if (s_.spacingCode == 0) s_.spacingCode = kSpacingBase;
}

CMultiLineLayout::StyleScope::StyleScope(CMultiLineLayout& layout, std::u16string_view text)
    : layout_(layout), kept_(layout.s_.style) {
  // Where the text has marks of a style, the marks alone decide it.
  if (TagFoundInString(text, kMarkBold)) layout.s_.style &= ~0x02;
  if (TagFoundInString(text, kMarkItalic)) layout.s_.style &= ~0x04;
  if (TagFoundInString(text, kMarkUnderline)) layout.s_.style &= ~0x08;
  // the stops are measured in the field's style
  if (layout.s_.style != kept_) layout.stopsKnown_ = 0;
}

int CMultiLineLayout::RunStyle(const RunState& state) const {
  int style = s_.style & ~0x0E;
  if (state.bold) style |= 0x02;
  if (state.italic) style |= 0x04;
  if (state.underline) style |= 0x08;
  // the fonts test each style together with 0x1000
  return style | 0x1000;
}

void CMultiLineLayout::RunCodes(const RunState& state, int* width, int* height) const {
  *width = state.height ? kMultiLineLayoutSizeMark : s_.widthCode;
  *height = state.height ? (state.height | kMultiLineLayoutSizeMark) : s_.heightCode;
}

SIZE CMultiLineLayout::MeasureRun(HDC dc, std::u16string_view run, const RunState& state, int* descent) {
  *descent = 0;
  if (!label_ || run.empty()) return SIZE{0, 0};
  int width = 0, height = 0;
  RunCodes(state, &width, &height);
  const int style = RunStyle(state);
  if (!s_.TrueType()) {
    const std::u16string text(run);  // the driver's call takes a terminated text
    std::u16string name = s_.printerFontName;
    label_->Printer().PrinterFontName(name.data(), 0);
    POINT size{0, 0};
    label_->textFieldCharStep(dc, s_.font, height, width, style, &size, text.c_str(), s_.spacingCode, s_.rotation,
                              s_.ttName.c_str(), 0, s_.inverse, s_.naturalWidth, s_.fontHigh);
    return SIZE{size.x, size.y};
  }
  CTTfont tt(label_, nullptr);
  const bool defaultWidth = s_.naturalWidth || (width & ~kMultiLineLayoutSizeMark) == 0;
  SIZE size{0, 0};
  tt.ttFieldCharStep(dc, s_.ttName, WORD(width), WORD(height), WORD(style), &size, run, s_.spacingCode, s_.rotation,
                     defaultWidth);
  *descent = RunDescent(dc, tt, s_.ttName, width, height, style, defaultWidth);
  return size;
}

int CMultiLineLayout::FontDescent(HDC dc, int widthCode, int heightCode, int style) {
  if (!label_) return 0;
  CTTfont tt(label_, nullptr);
  return RunDescent(dc, tt, s_.ttName, widthCode, heightCode, style,
                    s_.naturalWidth || (widthCode & ~kMultiLineLayoutSizeMark) == 0);
}

SIZE CMultiLineLayout::MeasurePiece(HDC dc, std::u16string_view piece, RunState& state) {
  SIZE total{0, 0};
  ForEachRun(piece, state, [&](std::u16string_view text, const RunState& in) {
    int descent = 0;
    const SIZE run = MeasureRun(dc, text, in, &descent);
    total.cx += run.cx;
    total.cy = std::max(total.cy, run.cy);
    descent_ = std::max(descent_, descent);
  });
  return total;
}

SIZE CMultiLineLayout::TabStop(HDC dc, int k) {
  if (k < 0 || k >= kStopCount) return SIZE{0, 0};
  if (stopsKnown_ & (1u << k)) return stops_[k];
  const int kept = descent_;
  RunState fresh = s_.StartState();
  stops_[k] = MeasurePiece(dc, std::u16string(std::size_t(plat::MulDiv(k, 77, 32)), u'.'), fresh);
  stopsKnown_ |= 1u << k;
  descent_ = kept;
  return stops_[k];
}

CMultiLineLayout::LineLayout CMultiLineLayout::LayOutLine(HDC dc, std::u16string_view line, RunState& state) {
  LineLayout out;
  // Tabs past the covered length count as spaces.
  std::u16string text(line);
  for (std::size_t i = kTabLineChars; i < text.size(); ++i)
    if (text[i] == u'\t') text[i] = u' ';
  std::size_t from = 0;
  int offset = 0;
  for (;;) {
    const std::size_t tab = text.find(u'\t', from);
    const std::u16string_view piece =
        std::u16string_view(text).substr(from, tab == std::u16string::npos ? std::u16string::npos : tab - from);
    const SIZE size = MeasurePiece(dc, piece, state);
    out.sections.push_back(Section{std::u16string(piece), offset, int(size.cx)});
    out.size.cy = std::max(out.size.cy, size.cy);
    if (tab == std::u16string::npos) {
      out.size.cx = offset + size.cx;
      break;
    }
    // The first stop whose dots reach past the line so far; none: the tab is a space.
    const SIZE soFar{offset + size.cx, size.cy};
    int next = -1;
    for (int k = 0; k < kStopCount && s_.tabStops; ++k) {
      if (!(s_.tabStops & (1u << k))) continue;
      const SIZE stop = TabStop(dc, k);
      if (stop.cx > soFar.cx || stop.cy > soFar.cy) {
        next = stop.cx;
        break;
      }
    }
    if (next < 0) {
      RunState copy = state;
      const int kept = descent_;
      next = soFar.cx + MeasurePiece(dc, u" ", copy).cx;
      descent_ = kept;
    }
    offset = next;
    from = tab + 1;
  }
  return out;
}

SIZE CMultiLineLayout::MeasureText(HDC dcIn, std::u16string_view text) {
  if (!label_) return SIZE{0, 0};
  const plat::gdi::OwnedDC own(dcIn ? nullptr : CreateCompatibleDC(nullptr));
  HDC dc = dcIn ? dcIn : own.get();
  const StyleScope marksDecide(*this, text);
  const std::vector<std::u16string> lines = SplitLines(text);
  RunState state = s_.StartState();
  SIZE out{0, 0};
  for (const std::u16string& line : lines) {
    descent_ = 0;
    const LineLayout laid = LayOutLine(dc, line, state);
    out.cx = std::max(out.cx, laid.size.cx);
    if (s_.TrueType()) out.cy += laid.size.cy;
  }
  if (!s_.TrueType()) {
    RunState fresh = s_.StartState();
    out.cy = MeasurePiece(dc, u"X", fresh).cy * LONG(lines.size());
  }
  return out;
}

SIZE CMultiLineLayout::MeasureTaggedText(HDC dc, std::u16string_view text) {
  return MeasureText(dc, s_.TrueType() ? MakeInternalFontTags(text) : std::u16string(text));
}

int CMultiLineLayout::CalcMaxLengthOfLastTabSectionOfMultiLines(HDC dc, std::u16string_view text) {
  const int kept = descent_;
  RunState state = s_.StartState();
  int widest = 0;
  for (const std::u16string& line : SplitLines(text)) {
    const LineLayout laid = LayOutLine(dc, line, state);
    if (laid.sections.size() > 1) widest = std::max(widest, laid.sections.back().width);
  }
  descent_ = kept;
  return widest;
}

}  // namespace mlayout
