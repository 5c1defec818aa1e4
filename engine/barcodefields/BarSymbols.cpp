#include "engine/barcodefields/BarSymbols.h"

#include "engine/barcodefields/BarCheck.h"
#include "engine/barcodefields/BarTypes.h"
#include "engine/barcodefields/Fld1DBar.h"
#include "engine/label/Label.h"
#include "engine/label/LabelDriver.h"
#include "engine/printing/driver/Printer.h"
#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"

namespace symbols {

CPrinter& HostFor(CFld1DBar& field) {
  CLabel* label = field.GetLabel();
  if (label && label->GetDriver())
    if (CPrinter* host = label->GetDriver()->Host()) return *host;
  // Without a driver the service draws with the engine's own defaults.
  thread_local CPrinter own;
  return own;
}

int BarcodeLengthDots(CFld1DBar& field, int barType, const std::u16string& data, int humanReadable) {
  const tagLABEL_BARCODE& bar = field.Bar();
  if (barType == bartypes::kPharmacode || barType == bartypes::kIntelligentMail || barType == bartypes::kDataBar)
    return 0;  // measured by their symbology modules
  barcheck::Context context = field.CheckContext();
  context.expandDates = nullptr;
  std::string narrow;
  if (!barcheck::Narrow(data.substr(0, 399), context, narrow)) return 0;
  const int family = barcheck::FamilyOf(barType, context.driverCapabilities);
  if (family < 0) return 0;
  const int upc = (bar.upcCheckDigitPos << 8) | bar.upcNumberSystemPos;
  return OVBar_CalcBarcodeLength(unsigned(family), CFld1DBar::RatioTenths(bar.ratio), field.ModuleDots(),
                                 narrow.c_str(), humanReadable, upc, 0, 0);
}

int QuietZones(CFld1DBar& field, int barType) {
  const tagLABEL_BARCODE& bar = field.Bar();
  return HostFor(field).GetQuietZones(LetterOf(barType), bar.moduleWidth, 1, bar.printAsBitmap);
}

int DataBarHeight(CFld1DBar& field) { return field.Bar().barHeight; }

int DrawSymbol(CFld1DBar& field, const tagBARCODEINFO& info) { return HostFor(field).pSrvBarcode(&info); }

}  // namespace symbols
