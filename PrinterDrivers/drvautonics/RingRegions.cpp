#include "PrinterDrivers/drvautonics/RingRegions.h"

#include <algorithm>
#include <utility>

#include "PrinterDrivers/framework/DriverRecords.h"

namespace {
std::string Dots(int v) { return std::to_string(v) + "d"; }
}  // namespace

std::string RingRegionCommand(const char* name, const std::vector<std::uint32_t>& regions, int lead, int trail,
                              int labelLength) {
  const std::string head = std::string(name) + "(";
  if (regions.empty()) return head + "-1)\r\n";
  const int last = labelLength - 1;
  auto widen = [&](int start, int end) { return std::pair{std::max(start - lead, 0), std::min(end + trail, last)}; };
  if (regions.size() == 1) {
    const auto [s, e] = widen(RibbonZoneStart(regions[0]), RibbonZoneEnd(regions[0]));
    return head + Dots(s) + "," + Dots(e) + ")\r\n";
  }
  // the widest gap (the first of equal ones) splits the regions into two blocks
  std::size_t gap = 0;
  int widest = -1;
  for (std::size_t i = 0; i + 1 < regions.size(); ++i) {
    const int width = RibbonZoneStart(regions[i + 1]) - RibbonZoneEnd(regions[i]);
    if (width > widest) widest = width, gap = i;
  }
  const auto [sa, ea] = widen(RibbonZoneStart(regions.front()), RibbonZoneEnd(regions[gap]));
  const auto [sb, eb] = widen(RibbonZoneStart(regions[gap + 1]), RibbonZoneEnd(regions.back()));
  if (sb == 0 || ea >= sb) return head + Dots(sa) + "," + Dots(eb) + ")\r\n";
  return head + Dots(sa) + "," + Dots(ea) + "," + Dots(sb) + "," + Dots(eb) + ")\r\n";
}
