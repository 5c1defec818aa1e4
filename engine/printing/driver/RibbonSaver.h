// The ribbon saver ("foil saver"): the stretches along the label, in printer dots, where
// something prints, so that the printer lifts its ribbon over the rest.
#pragma once
#include <vector>

#include "PrinterDrivers/framework/DriverRecords.h"

namespace drvhost {

// Adds a zone from `start` to `end` to the table (kept sorted by start). A zone that
// overlaps others merges with them; zones that only touch stay apart. When the table is
// full, the two closest zones merge, so that no stretch that prints loses its zone.
void AddRibbonZone(tagRIBBON_ZONES& table, int start, int end);

// The zones of one label position: each field's box in dots, moved by (dx, dy), runs from
// its top minus the margin (not below 0) to its bottom plus 1 (not beyond the label length).
void CalcLabFoilSaveTab(tagRIBBON_ZONES& table, const std::vector<RECT>& boxes, int dx, int dy, int margin,
                        int labelLength);

}  // namespace drvhost
