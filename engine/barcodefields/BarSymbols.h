// What a linear barcode field asks of the engine's barcode service: symbol lengths in
// printer dots, quiet zones, and drawing a symbol on a device context. The label's driver
// host serves it; a label without a loaded driver is served by a host of its own.
#pragma once
#include <string>

#include "PrinterDrivers/framework/DriverRecords.h"

class CFld1DBar;

namespace symbols {

// The bar type's drawing letter ('d' for 100 ... '|' for 124).
inline int LetterOf(int barType) { return barType - 100 + 'd'; }
// The symbol length in printer dots at the field's module width and ratio, without quiet
// zones; 0 when it cannot be measured.
int BarcodeLengthDots(CFld1DBar& field, int barType, const std::u16string& data, int humanReadable);
// The quiet zones in modules: before the symbol in the low byte, after it in the next.
int QuietZones(CFld1DBar& field, int barType);
// The height of the DataBar symbol in 0.1 mm; the bar height when no module draws it.
int DataBarHeight(CFld1DBar& field);
// The DataBar picture's size in printer dots for the data; 0 by 0 without the module.
SIZE DataBarSize(CFld1DBar& field, const std::string& data);
// Whether any of the symbology modules is bound.
bool AnyModuleBound();
// The content check of the DataBar and Pharmacode modules; false without the module.
bool ModuleContentOk(int barType, const std::string& data);
// Draws through the barcode service; non-zero when the symbol was drawn.
int DrawSymbol(CFld1DBar& field, const tagBARCODEINFO& info);

}  // namespace symbols
