#include "modules/barcode/BarcodeEngine/Sizing.h"

#include "modules/barcode/BarcodeEngine/Layout.h"
#include "modules/barcode/BarcodeEngine/Registry.h"

namespace bce {

int SymbolLength(unsigned code, int ratio, int moduleWidth, std::string_view data, bool text, int upcOption,
                 int quietLead, int quietTrail) {
  const Symbology* s = FindSymbology(code);
  if (!s || data.empty() || moduleWidth <= 0) return 0;
  Plan plan;
  if (!s->encode(Request{.data = data, .options = upcOption & 0xFFFF}, plan) || !plan.elements.ok()) return 0;
  Placement where{.length = 0, .module = moduleWidth, .quietLead = quietLead & 0xFF,
                  .quietTrail = quietTrail & 0xFF, .text = text, .upcPositions = upcOption & 0xFFFF};
  Geometry g;
  if (!Place(plan, Ratio::From(s->twoWidths ? ratio : 0), where, g)) return 0;
  return g.end;
}

}  // namespace bce
