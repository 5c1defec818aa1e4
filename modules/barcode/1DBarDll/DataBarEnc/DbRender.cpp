#include "modules/barcode/1DBarDll/DataBarEnc/DbRender.h"

#include <algorithm>

#include "modules/barcode/common/GdiBitmap.h"
#include "platform/gdi/Owned.h"

namespace databar {

std::unique_ptr<ovnbar::MonoBitmap> Paint(const Pattern& p, int x, const std::vector<int>& heights, int width) {
  int total = 0;
  for (int h : heights) total += h;
  auto b = std::make_unique<ovnbar::MonoBitmap>(width, total);
  int y = 0;
  for (std::size_t r = 0; r < p.rows.size(); ++r) {
    const std::vector<std::uint8_t>& m = p.rows[r].modules;
    for (std::size_t c = 0; c < m.size();) {
      if (!m[c]) {
        ++c;
        continue;
      }
      std::size_t end = c;
      while (end < m.size() && m[end]) ++end;
      b->FillBlack(int(c) * x, y, int(end) * x, y + heights[r]);
      c = end;
    }
    y += heights[r];
  }
  return b;
}

namespace {

// The text drawn into a white monochrome bitmap through the drawing layer.
std::unique_ptr<ovnbar::MonoBitmap> TextBitmap(const tagRSSTEXT& o, const std::u16string& text, int symbolWidth) {
  const plat::gdi::OwnedDC dc(CreateCompatibleDC(nullptr));
  if (!dc) return nullptr;
  const LOGFONTW lf = ToLogFontW(o.font);
  const plat::gdi::OwnedFont font(CreateFontIndirectW(&lf));
  const plat::gdi::SelectedObject withFont(dc, font);
  std::unique_ptr<ovnbar::MonoBitmap> out;
  SIZE size{};
  if (font && GetTextExtentPoint32W(dc, reinterpret_cast<const WCHAR*>(text.data()), int(text.size()), &size)) {
    const int gap = std::max(0, o.gap), margin = std::max(0, o.margin);
    const bool wider = size.cx + margin > symbolWidth;
    const int w = std::max(symbolWidth, int(size.cx) + margin);
    const int h = int(size.cy) + gap;
    const plat::gdi::OwnedBitmap bmp(w > 0 && h > 0 && w <= ovnbar::kMaxBitmapEdge ? CreateBitmap(w, h, 1, 1, nullptr)
                                                                                 : nullptr);
    if (bmp) {
      plat::gdi::SelectedObject withBitmap(dc, bmp);
      PatBlt(dc, 0, 0, w, h, WHITENESS);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, RGB(0, 0, 0));
      const int top = o.textAbove ? 0 : gap;  // the gap lies on the symbol's side
      const auto* t = reinterpret_cast<const WCHAR*>(text.data());
      const int n = int(text.size());
      const int align = wider ? 1 : o.alignment;
      if (align == 3 && n > 1) {
        std::vector<int> dx(static_cast<std::size_t>(n));
        int sum = 0;
        for (int i = 0; i < n; ++i) {
          SIZE c{};
          GetTextExtentPoint32W(dc, t + i, 1, &c);
          dx[std::size_t(i)] = int(c.cx);
          sum += int(c.cx);
        }
        const int spare = std::max(0, w - sum), gaps = n - 1;
        for (int i = 0; i < gaps; ++i) dx[std::size_t(i)] += spare / gaps + (i < spare % gaps ? 1 : 0);
        ExtTextOutW(dc, 0, top, 0, nullptr, t, UINT(n), dx.data());
      } else {
        const int left = align == 1 ? margin : align == 2 ? w - int(size.cx) : (w - int(size.cx)) / 2;
        TextOutW(dc, left, top, t, n);
      }
      withBitmap.restore();  // the bitmap is read out of no context
      out = std::make_unique<ovnbar::MonoBitmap>(ovnbar::FromGdiBitmap(bmp));
    }
  }
  return out;
}

}  // namespace

std::unique_ptr<ovnbar::MonoBitmap> WithText(std::unique_ptr<ovnbar::MonoBitmap> symbol, const tagRSSTEXT& o,
                                             const std::string& text) {
  std::u16string wide;
  for (char c : text) wide.push_back(char16_t(static_cast<unsigned char>(c)));
  std::unique_ptr<ovnbar::MonoBitmap> line;
  try {
    line = TextBitmap(o, wide, symbol->Width());
  } catch (...) {
    line.reset();
  }
  if (!line) return symbol;
  const int w = std::max(symbol->Width(), line->Width());
  auto out = std::make_unique<ovnbar::MonoBitmap>(w, symbol->Height() + line->Height());
  const int symbolTop = o.textAbove ? line->Height() : 0;
  const int lineTop = o.textAbove ? 0 : symbol->Height();
  const int sx = (w - symbol->Width()) / 2, lx = (w - line->Width()) / 2;
  for (int y = 0; y < symbol->Height(); ++y)
    for (int x = 0; x < symbol->Width(); ++x)
      if (symbol->IsBlack(x, y)) out->SetBlack(sx + x, symbolTop + y);
  for (int y = 0; y < line->Height(); ++y)
    for (int x = 0; x < line->Width(); ++x)
      if (line->IsBlack(x, y)) out->SetBlack(lx + x, lineTop + y);
  return out;
}

}  // namespace databar
