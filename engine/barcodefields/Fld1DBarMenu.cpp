// The designer's bar-width menu for a linear barcode field: which module widths and ratios
// the field may take, as the engine decides them and the driver then narrows them, and the
// size of an EAN or UPC sample at each width.
#include <cstdio>

#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "engine/label/barcode/BarTypes.h"
#include "engine/barcodefields/Fld1DBar.h"
#include "engine/label/model/Label.h"

using namespace bartypes;

namespace {

constexpr int kMostPercent = 499;

// The sample shown for an EAN or UPC type and its nominal width (0.1 mm); the samples
// carry valid check digits, as the barcode module measures no symbol without one.
struct Sample {
  const char16_t* data = nullptr;
  int nominal = 0;
};

Sample SampleFor(int barType) {
  switch (barType) {
    case kEan13:
      return {u"1234567890128", 317};
    case kEan8:
      return {u"12345670", 223};
    case kUpcA:
      return {u"123456789012", 317};
    case kUpcE:
      return {u"1234567", 170};
    default:
      return {};
  }
}

bool RatioFixed(int barType) {
  switch (barType) {
    case kEan13:
    case kEan8:
    case kCode128:
    case kUpcA:
    case kUpcE:
    case kAddOn2:
    case kAddOn5:
    case kEan128:
    case kCode93:
    case kItf14:
    case kMsi:
    case kAiEan128:
    case kDataBar:
    case kPharmacode:
    case kIntelligentMail:
      return true;
    default:
      return false;
  }
}

}  // namespace

void CFld1DBar::EnableDisableOddBarWidths(tagBARWIDTH_MENU& menu, int barType, int ratioCode) {
  if (!CheckOKoddBarWidth(barType, ratioCode)) {
    for (int w = 1; w <= kBarWidthItems; w += 2) menu.widthEnabled[w] = false;
    if ((menu.width & 1) && menu.width < kBarWidthItems) ++menu.width;
    return;
  }
  // odd widths come back between allowed even widths, never beyond the widths the
  // printer draws
  for (int w = 3; w < kBarWidthItems; w += 2)
    if (menu.widthEnabled[w - 1] && menu.widthEnabled[w + 1]) menu.widthEnabled[w] = true;
}

void CFld1DBar::AllowedBarWidths(tagBARWIDTH_MENU& m) {
  const int type = bar_.barType;
  for (int w = 1; w <= kBarWidthItems; ++w) m.widthEnabled[w] = true;
  m.ratioEnabled = type != kItf14 && !RatioFixed(type);
  if (m.width <= 0) m.width = ModuleDots();
  if (!bar_.printAsBitmap) {
    // printer-native EAN and UPC symbols without the driver's full width range: 2 and 3 only
    const bool ean = IsEanUpc(type) || type == kAddOn2 || type == kAddOn5;
    const bool full = label_ && (label_->GetPrinterCapabilites() & prncap::kFreeSizes);
    for (int w = 1; w <= kBarWidthItems; ++w)
      m.widthEnabled[w] = ean && !full ? (w == 2 || w == 3) : w <= 8;
  }
  EnableDisableOddBarWidths(m, type, bar_.ratio);
}

void CFld1DBar::FixBarwidthMenu(void* window, void* menu, int counter, tagBARWIDTH_MENU& m) {
  const int type = bar_.barType;
  const Sample sample = SampleFor(type);
  AllowedBarWidths(m);
  if (label_ && !bar_.printAsBitmap) {
    // the driver greys what its printer cannot draw in the host's menu
    int driverType = CompatibleBarcodeType(type);
    if (driverType == kCode39Mod10) driverType = kCode39;
    // the window last: the page a driver posts its commands to
    std::intptr_t record[5] = {reinterpret_cast<std::intptr_t>(menu), driverType, bar_.ratio, counter,
                               reinterpret_cast<std::intptr_t>(window)};
    label_->Printer().WidthMenu(reinterpret_cast<std::intptr_t>(record));
    if (m.ratioEnabled) {
      label_->Printer().BarcodeRecord(reinterpret_cast<std::intptr_t>(&bar_));
      label_->Printer().BarcodeMenu(reinterpret_cast<std::intptr_t>(menu));
      label_->Printer().RatioMenu(reinterpret_cast<std::intptr_t>(window));
    }
  }
  // each item shows its width alone, a bitmap EAN or UPC item the sample's size as well
  const std::uint16_t module = bar_.moduleWidth;
  bool percentages = sample.data && bar_.printAsBitmap;
  for (int w = 1; w <= kBarWidthItems; ++w) {
    std::u16string& text = m.widthText[w];
    if (const std::size_t blank = text.find(u' '); blank != std::u16string::npos) text.resize(blank);
    if (!percentages || !m.widthEnabled[w]) continue;
    bar_.moduleWidth = std::uint16_t(300 + w);
    const int size = GetNormalBarCodeWidth(CompatibleBarcodeType(type), sample.data, 0);
    const int percent = size * 100 / sample.nominal;
    if (percent > kMostPercent) {
      percentages = false;
      continue;
    }
    char shown[24];
    std::snprintf(shown, sizeof shown, "  (%d%c)", percent, '%');
    for (const char* c = shown; *c; ++c) text.push_back(char16_t(*c));
  }
  bar_.moduleWidth = module;
}
