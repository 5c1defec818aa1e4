#include "engine/label/drawing/InlineTextOut.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/core/fonts/TTfont.h"
#include "engine/label/drawing/InlineStyles.h"
#include "platform/gdi/CharExtents.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"

namespace inlinestyle {

namespace {

constexpr double kDefaultHeightTenths = 12.0 * 254.0 / 72.0;
constexpr int kSizeBits = 0x3FFF;
thread_local SizeScale current;

// The selected font and the styles it carries.
struct Base {
  HFONT font = nullptr;
  LOGFONTW lf{};
  State state;
  bool hasCodes = false;
};

Base BaseOf(HDC dc, std::u16string_view text) {
  Base b;
  b.font = static_cast<HFONT>(GetCurrentObject(dc, OBJ_FONT));
  if (b.font) GetObjectW(b.font, sizeof b.lf, &b.lf);
  b.state.bold = b.lf.lfWeight >= FW_BOLD;
  b.state.italic = b.lf.lfItalic != 0;
  b.state.underline = b.lf.lfUnderline != 0;
  b.hasCodes = std::any_of(text.begin(), text.end(), [](char16_t c) { return CodeOf(c) != Code::None; });
  return b;
}

// Selects the font of a part for as long as it lives; the selected font itself when the
// part's styles are those of the line.
class PartFont {
 public:
  PartFont(HDC dc, const Base& base, const State& s) {
    const bool sized = s.sizeChanged && current.x > 0 && current.y > 0;
    if (!sized && s.bold == base.state.bold && s.italic == base.state.italic && s.underline == base.state.underline)
      return;
    LOGFONTW lf = base.lf;
    lf.lfWeight = s.bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = s.italic ? 1 : 0;
    lf.lfUnderline = s.underline ? 1 : 0;
    if (sized) {
      const int height = s.height & kSizeBits;
      lf.lfHeight = -std::max(1L, std::lround((height ? height : kDefaultHeightTenths) * current.y));
      lf.lfWidth = std::lround((s.width & kSizeBits) * current.x);
    }
    font_.emplace(dc, lf);
  }

 private:
  std::optional<plat::gdi::SelectedFont> font_;
};

template <typename F>
void Parts(HDC dc, std::u16string_view text, F&& each) {
  const Base base = BaseOf(dc, text);
  if (!base.hasCodes) {
    each(std::size_t{0}, text);
    return;
  }
  State state = base.state;
  ForEachPart(text, state, [&](std::u16string_view part, const State& s) {
    PartFont font(dc, base, s);
    each(static_cast<std::size_t>(part.data() - text.data()), part);
  });
}

}  // namespace

SizeScaleScope::SizeScaleScope(SizeScale scale) : kept_(current) { current = scale; }
SizeScaleScope::~SizeScaleScope() { current = kept_; }

SIZE MeasureLine(HDC dc, std::u16string_view text, int spacing) {
  SIZE total{0, 0};
  Parts(dc, text, [&](std::size_t, std::u16string_view part) {
    SIZE one{0, 0};
    CTTfont::ttStringLength(dc, &one, part, spacing, 0);
    total.cx += one.cx;
    total.cy = std::max(total.cy, one.cy);
  });
  return total;
}

void OwnWidths(HDC dc, std::u16string_view text, int* advances) {
  std::fill(advances, advances + text.size(), 0);
  Parts(dc, text, [&](std::size_t at, std::u16string_view part) {
    static_assert(std::is_same_v<LONG, int>, "advances are measured in place");
    GetCharExtentsW(dc, part.data(), int(part.size()), advances + at, nullptr);  // a dead context leaves zeros
  });
}

BOOL DrawLine(HDC dc, int x, int y, UINT options, const RECT* clip, std::u16string_view text, const int* advances,
              int dirX, int dirY) {
  BOOL ok = TRUE;
  std::size_t drawnTo = 0;
  long along = 0;
  Parts(dc, text, [&](std::size_t at, std::u16string_view part) {
    for (; drawnTo < at; ++drawnTo) along += advances ? advances[drawnTo] : 0;
    ok &= ExtTextOutW(dc, x + int(along * dirX), y + int(along * dirY), options, clip, part.data(),
                      static_cast<UINT>(part.size()), advances ? advances + at : nullptr);
    // a part that ends the text moves nothing after it: it is left unmeasured
    if (!advances && at + part.size() < text.size()) {
      SIZE s{0, 0};
      GetTextExtentPoint32W(dc, part.data(), int(part.size()), &s);
      along += s.cx;
      drawnTo = at + part.size();
    }
  });
  return ok;
}

}  // namespace inlinestyle
