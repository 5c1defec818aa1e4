#include "modules/barcode/BarcodeEngine/Sizing.h"

#include "modules/barcode/BarcodeEngine/Layout.h"
#include "modules/barcode/BarcodeEngine/Registry.h"

namespace bce {

constexpr int kMaxModuleWidth = 50000;

int SymbolLength(unsigned code, int ratio, int moduleWidth, std::string_view data, bool text, int upcOption,
                 int quietLead, int quietTrail) {
  const Symbology* s = FindSymbology(code);
  // Larger module widths would overflow the length of the longest symbols.
  if (!s || data.empty() || moduleWidth <= 0 || moduleWidth > kMaxModuleWidth) return 0;
  Plan plan;
  // The option argument is the UPC digit positions; no other code reads options when sizing
  // (GS1-128 is code 12 itself).
  int options = code == 8 || code == 9 ? upcOption & 0xFFFF : 0;
  if (!s->encode(Request{.data = data, .options = options}, plan) || !plan.elements.ok()) return 0;
  Placement where{.length = 0,
                  .module = moduleWidth,
                  .quietLead = quietLead & 0xFF,
                  .quietTrail = quietTrail & 0xFF,
                  .text = text,
                  .upcPositions = upcOption & 0xFFFF};
  Geometry g;
  if (!Place(plan, Ratio::From(s->twoWidths ? ratio : 0), where, g)) return 0;
  return g.end;
}

}  // namespace bce
