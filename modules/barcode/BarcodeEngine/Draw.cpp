#include "modules/barcode/BarcodeEngine/Draw.h"

#include <cctype>

namespace bce {

RECT Frame::Map(int x0, int y0, int x1, int y1) const {
  switch (rotation & 3) {
    case 1:
      return {left + width - y1, top + x0, left + width - y0, top + x1};
    case 2:
      return {left + width - x1, top + height - y1, left + width - x0, top + height - y0};
    case 3:
      return {left + y0, top + height - x1, left + y1, top + height - x0};
    default:
      return {left + x0, top + y0, left + x1, top + y1};
  }
}

POINT Frame::MapPoint(int x, int y) const {
  switch (rotation & 3) {
    case 1:
      return {left + width - y, top + x};
    case 2:
      return {left + width - x, top + height - y};
    case 3:
      return {left + y, top + height - x};
    default:
      return {left + x, top + y};
  }
}

int SplitPrinterName(std::string_view& data, int textFlags, bool& lm1) {
  lm1 = false;
  if (!(textFlags & int(0x80000000u))) return textFlags;
  std::size_t comma = data.substr(0, 300).find(',');
  if (comma != std::string_view::npos) {
    std::string_view name = data.substr(0, comma);
    static constexpr std::string_view kLm1 = "drvlm1";
    lm1 = name.size() == kLm1.size();
    for (std::size_t i = 0; lm1 && i < name.size(); ++i)
      lm1 = std::tolower(static_cast<unsigned char>(name[i])) == kLm1[i];
    data.remove_prefix(comma + 1);
  }
  return textFlags & 0x7FFFFFFF;
}

DrawResult DrawSymbol(const Symbology& s, std::string_view data, const DrawArgs& a, Surface& surface) {
  DrawResult result;
  // Device rectangles beyond 2^24 pixels would overflow the fitting arithmetic.
  constexpr int kMaxDevice = 1 << 24;
  if (a.frame.width > kMaxDevice || a.frame.height > kMaxDevice || a.barHeight > kMaxDevice) return result;
  Plan plan;
  Request request{.data = data, .options = a.options, .lm1 = a.lm1};
  if (!s.encode(request, plan) || !plan.elements.ok()) return result;

  Placement where{.length = a.frame.Length(),
                  .module = 0,
                  .quietLead = a.quietLead,
                  .quietTrail = a.quietTrail,
                  .text = a.text,
                  .upcPositions = a.options & 0xFFFF};
  Geometry g;
  if (!Place(plan, Ratio::From(s.twoWidths ? a.ratio : 0), where, g)) return result;

  // Add-ons stand at the bottom with their text above; the others hang from the top.
  bool bottom = plan.barsAtBottom;
  int across = a.frame.Across();
  int y0 = bottom ? across - a.barHeight : 0;
  int x = g.symbolStart;
  for (int i = 0; i < plan.elements.size(); ++i) {
    const Element& e = plan.elements[i];
    int w = ElementWidth(e, g);
    if (e.bar && w > 0) {
      int y1 = y0 + a.barHeight + (e.guard ? 5 * g.narrow : 0);
      surface.Bar(a.frame.Map(x, y0, x + w, y1));
    }
    x += w;
  }

  if (a.text) {
    TextContext c{.barHeight = bottom ? across - a.barHeight : a.barHeight,
                  .across = across,
                  .lm1 = a.lm1,
                  .guards = !(a.options & 0x10000),
                  .upcPositions = a.options & 0xFFFF,
                  .quietSum = a.quietLead + a.quietTrail,
                  .frame = a.ms7Frame,
                  .frameOuterLength = a.ms7OuterLength};
    if (bottom) c.across = across;  // the band above the bars
    TextItem items[kMaxTextItems];
    int n = BuildText(s.layoutText, plan, g, c, items);
    if (bottom)
      for (int i = 0; i < n; ++i) items[i].height = across - a.barHeight;
    for (int i = 0; i < n; ++i)
      if (!items[i].text.empty()) surface.Text(items[i], a.frame);
  }
  result.drawn = true;
  result.end = g.end;
  result.module = g.narrow;
  return result;
}

}  // namespace bce
