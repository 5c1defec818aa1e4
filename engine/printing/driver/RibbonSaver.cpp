#include "engine/printing/driver/RibbonSaver.h"

#include <algorithm>

namespace drvhost {
namespace {

struct Zone {
  int start, end;
};

std::vector<Zone> Read(const tagRIBBON_ZONES& t) {
  std::vector<Zone> zones;
  for (int i = 0; i < std::clamp(t.count, 0, kMaxRibbonZones); ++i)
    zones.push_back({RibbonZoneStart(t.zone[i]), RibbonZoneEnd(t.zone[i])});
  return zones;
}

void Write(tagRIBBON_ZONES& t, std::vector<Zone>& zones) {
  std::sort(zones.begin(), zones.end(), [](const Zone& a, const Zone& b) { return a.start < b.start; });
  t.count = int(zones.size());
  for (std::size_t i = 0; i < zones.size(); ++i) t.zone[i] = PackRibbonZone(zones[i].start, zones[i].end);
  for (std::size_t i = zones.size(); i < kMaxRibbonZones; ++i) t.zone[i] = 0;
}

}  // namespace

void AddRibbonZone(tagRIBBON_ZONES& table, int start, int end) {
  std::vector<Zone> zones = Read(table);
  Zone added{start, end};
  // merge every zone the new one overlaps, and again with what the merge reaches
  for (bool merged = true; merged;) {
    merged = false;
    for (auto it = zones.begin(); it != zones.end(); ++it)
      if (added.start < it->end && it->start < added.end) {
        added = {std::min(added.start, it->start), std::max(added.end, it->end)};
        zones.erase(it);
        merged = true;
        break;
      }
  }
  zones.push_back(added);
  std::sort(zones.begin(), zones.end(), [](const Zone& a, const Zone& b) { return a.start < b.start; });
  while (zones.size() > std::size_t(kMaxRibbonZones)) {
    std::size_t closest = 0;
    for (std::size_t i = 1; i + 1 < zones.size(); ++i)
      if (zones[i + 1].start - zones[i].end < zones[closest + 1].start - zones[closest].end) closest = i;
    zones[closest].end = std::max(zones[closest].end, zones[closest + 1].end);
    zones.erase(zones.begin() + std::ptrdiff_t(closest) + 1);
  }
  Write(table, zones);
}

void CalcLabFoilSaveTab(tagRIBBON_ZONES& table, const std::vector<RECT>& boxes, int dx, int dy, int margin,
                        int labelLength) {
  (void)dx;
  labelLength = std::min(labelLength, 0xFFFF);  // zone ends are 16-bit
  for (const RECT& box : boxes) {
    int start = std::max(0, int(box.top) + dy - margin);
    int end = std::min(labelLength, int(box.bottom) + dy + 1);
    if (end > start) AddRibbonZone(table, start, end);
  }
}

}  // namespace drvhost
