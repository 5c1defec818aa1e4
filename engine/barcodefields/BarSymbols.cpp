#include "engine/barcodefields/BarSymbols.h"

#include "engine/label/barcode/BarCheck.h"
#include "engine/label/barcode/BarTypes.h"
#include "engine/core/util/FixedText.h"
#include "engine/label/barcode/SymbolModules.h"
#include "engine/barcodefields/Fld1DBar.h"
#include "engine/label/model/Label.h"
#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"

namespace symbols {

int BarcodeLengthDots(CFld1DBar& field, int barType, const std::u16string& data, int humanReadable) {
  const tagLABEL_BARCODE& bar = field.Bar();
  barcheck::Context context = field.CheckContext();
  context.expandDates = nullptr;
  std::string narrow;
  if (!barcheck::Narrow(data.substr(0, 399), context, narrow)) return 0;
  if (barType == bartypes::kPharmacode) {
    SIZE size{};
    return Encoders().pharma.PHARMACalcSize(&size, field.ModuleDots(), 20, narrow, 0, 0) == 0 ? size.cx : 0;
  }
  if (barType == bartypes::kDataBar) return DataBarSize(field, narrow).cx;
  if (barType == bartypes::kIntelligentMail) {
    const plat::gdi::OwnedBitmap picture(
        Encoders().mail.IMB_GetBitmapFromData(narrow.c_str(), 30, field.ModuleDots(), field.ModuleDots()));
    if (!picture) return 0;
    BITMAP bm{};
    GetObject(picture, sizeof bm, &bm);
    return bm.bmWidth;
  }
  const int family = barcheck::FamilyOf(barType, context.driverCapabilities);
  if (family < 0) return 0;
  const int upc = (bar.upcCheckDigitPos << 8) | bar.upcNumberSystemPos;
  return OVBar_CalcBarcodeLength(unsigned(family), CFld1DBar::RatioTenths(bar.ratio), field.ModuleDots(),
                                 narrow.c_str(), humanReadable, upc, 0, 0);
}

int QuietZones(CFld1DBar& field, int barType) {
  const tagLABEL_BARCODE& bar = field.Bar();
  return field.Printer().QuietZones(LetterOf(barType), bar.moduleWidth, 1, bar.printAsBitmap);
}

SIZE DataBarSize(CFld1DBar& field, const std::string& data) {
  const tagLABEL_BARCODE& bar = field.Bar();
  RECT separator{0, 0, bar.separatorHeight, bar.separatorHeight}, height{0, 0, bar.barHeight, bar.barHeight};
  CLabel* label = field.GetLabel();
  if (label && label->GetDriver()) {
    const RECT s = separator, h = height;
    label->GetDriver()->ActualToPrinter(&s, &separator);
    label->GetDriver()->ActualToPrinter(&h, &height);
  }
  SIZE size{};
  Encoders().dataBar.RssCalcSize(&size, bar.options & bartypes::kDataBarTypeMask, field.ModuleDots(), separator.bottom,
                                 bar.segmentsPerRow, height.bottom, (bar.options >> 3) & 1, ((bar.options >> 4) & 1) ^ 1,
                                 data);
  return size;
}

int DataBarHeight(CFld1DBar& field) {
  std::string narrow;
  barcheck::Context context = field.CheckContext();
  if (!barcheck::Narrow(fixedtext::View(field.Bar().content), context, narrow)) return field.Bar().barHeight;
  const SIZE size = DataBarSize(field, narrow);
  CLabel* label = field.GetLabel();
  if (size.cy <= 0) return field.Bar().barHeight;
  return label ? label->ConvertBarlengthFromPrinterToMM10(size.cy, 1) : size.cy;
}

bool AnyModuleBound() {
  return Encoders().dataBar.OkLoaded() || Encoders().pharma.OkLoaded() || Encoders().mail.OkLoaded();
}

bool ModuleContentOk(int barType, const std::string& data) {
  if (barType == bartypes::kPharmacode) {
    SIZE size{};
    return Encoders().pharma.PHARMACalcSize(&size, 10, 30, data, 0, 0) == 0;
  }
  if (barType == bartypes::kDataBar) return Encoders().dataBar.OkLoaded() != 0;
  if (barType == bartypes::kIntelligentMail) return Encoders().mail.IMB_CheckifOkBarcodeData(data.c_str()) != 0;
  return false;
}

int DrawSymbol(CFld1DBar& field, const tagBARCODEINFO& info) { return field.Printer().DrawBarcode(info); }

}  // namespace symbols
