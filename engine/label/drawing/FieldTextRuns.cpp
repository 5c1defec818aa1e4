// A line of field text drawn with its per-character highlights and with the digits 6 and
// 9 underlined, each run through the shared inline style codes.
#include <string_view>
#include <vector>

#include "engine/core/workspace/LabelTools.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/model/Field.h"
#include "engine/label/drawing/InlineTextOut.h"
#include "engine/label/model/Label.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"
#include "platform/gdi/QuarterTurn.h"

namespace {
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlue = 0xFF0000;  // red lowest
constexpr COLORREF kHiliteGrey = 0xE0E0E0;

// The unit step along the writing.
void FieldTextRunsDirection(int rotation, int* dx, int* dy) {
  const POINT step = quarterturn::AlongFrom(POINT{0, 0}, rotation, 1);
  *dx = step.x, *dy = step.y;
}

bool Underlined69(char16_t c) { return c == u'6' || c == u'9'; }
}  // namespace

int CField::QuarterTurns() const { return (rec_.rotation & 0x8000) ? 0 : (rec_.rotation & 3); }

void CField::HighlightColors(BYTE code, COLORREF* background, COLORREF* text) {
  std::uint32_t b = 0, t = 0;
  CWorkspace* workspace = label_ ? label_->GetWorkspace() : nullptr;
  if (code >= CLabelTools::kFirstHilite && code <= CLabelTools::kLastHilite && workspace &&
      workspace->LabelTools().GetMultiHilite_RGB(code, &b, &t)) {
    *background = b;
    *text = t;
    return;
  }
  if (label_ && (label_->PaperColor() & 0xFFFFFF) == kBlue) {
    *background = kHiliteGrey;
    *text = kBlue;
  } else {
    *background = kBlue;
    *text = kWhite;
  }
}

BOOL CField::HiliteExtTextOut(HDC dc, int x, int y, UINT options, const RECT* clip, const char16_t* text, int count,
                              const int* advances, const BYTE* highlight) {
  if (!text || count <= 0) return TRUE;
  int dx = 0, dy = 0;
  FieldTextRunsDirection(QuarterTurns(), &dx, &dy);
  const std::u16string_view line(text, static_cast<std::size_t>(count));
  if (!highlight) return inlinestyle::DrawLine(dc, x, y, options, clip, line, advances, dx, dy);

  std::vector<int> own;
  if (!advances) {
    own.resize(line.size());
    inlinestyle::OwnWidths(dc, line, own.data());
    advances = own.data();
  }
  BOOL ok = TRUE;
  int start = 0;
  BYTE shown = 0;  // the code whose colours are set
  for (int i = 1; i <= count; ++i) {
    if (i < count && highlight[i] == highlight[start]) continue;
    const BYTE code = highlight[start];
    if (code && !shown) {
      hilite_.mode = GetBkMode(dc);
      hilite_.background = GetBkColor(dc);
      hilite_.text = GetTextColor(dc);
    }
    if (code) {
      COLORREF back = 0, fore = 0;
      HighlightColors(code, &back, &fore);
      SetBkMode(dc, OPAQUE);
      SetBkColor(dc, back);
      SetTextColor(dc, fore);
    } else if (shown) {
      SetBkMode(dc, hilite_.mode);
      SetBkColor(dc, hilite_.background);
      SetTextColor(dc, hilite_.text);
    }
    shown = code;
    ok &= inlinestyle::DrawLine(dc, x, y, options, clip, line.substr(start, i - start), advances + start, dx, dy);
    long along = 0;
    for (int k = start; k < i; ++k) along += advances[k];
    x += int(along * dx);
    y += int(along * dy);
    start = i;
  }
  return ok;
}

BOOL CField::MyExtTextOut(HDC dc, int x, int y, UINT options, const RECT* clip, const char16_t* text, int count,
                          const int* advances, int underline, const BYTE* highlight) {
  if (!text || count <= 0) return TRUE;
  if (!CanFieldHaveColorValueAsRGB() && (GetBkColor(dc) & 0xFFFFFF) == kWhite) SetBkMode(dc, TRANSPARENT);
  if (!underline) return HiliteExtTextOut(dc, x, y, options, clip, text, count, advances, highlight);

  std::vector<int> own;
  if (!advances) {
    own.resize(static_cast<std::size_t>(count));
    inlinestyle::OwnWidths(dc, std::u16string_view(text, own.size()), own.data());
    advances = own.data();
  }
  HFONT current = static_cast<HFONT>(GetCurrentObject(dc, OBJ_FONT));
  LOGFONTW lf{};
  if (current) GetObjectW(current, sizeof lf, &lf);
  LOGFONTW under = lf;
  under.lfUnderline = 1;
  const plat::gdi::OwnedFont underlined(CreateFontIndirectW(&under));
  const int escapement = lf.lfEscapement;

  RECT runClip = clip ? *clip : RECT{};
  BOOL ok = TRUE;
  int start = 0;
  for (int i = 1; i <= count; ++i) {
    if (i < count && Underlined69(text[i]) == Underlined69(text[start])) continue;
    const bool marked = Underlined69(text[start]);
    {
      const plat::gdi::SelectedObject run(dc, marked ? underlined.get() : nullptr);
      ok &= HiliteExtTextOut(dc, x, y, options, clip ? &runClip : nullptr, text + start, i - start, advances + start,
                             highlight ? highlight + start : nullptr);
    }
    UpdateClipRectangle(clip ? &runClip : nullptr, &x, &y, advances + start, i - start, escapement);
    start = i;
  }
  return ok;
}
