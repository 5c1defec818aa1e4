// The barcode description handed to the driver (sub-code 33).
#include <algorithm>
#include <cstring>

#include "PrinterDrivers/framework/DriverRecords.h"
#include "engine/barcodefields/BarRecord.h"
#include "engine/label/Label.h"
#include "engine/label/LabelDriver.h"
#include "platform/text/Codepage.h"

namespace {

// The text in ANSI, cut to what the older record holds.
template <std::size_t N>
void PutAnsi(char (&out)[N], const char16_t* text) {
  std::size_t n = 0;
  while (n < std::size_t(kBarTextChars) && text[n]) ++n;
  const std::string bytes = plat::Utf16ToAnsi(std::u16string_view(text, n));
  const std::size_t kept = std::min(bytes.size(), N - 1);
  std::memcpy(out, bytes.data(), kept);
  out[kept] = 0;
}

}  // namespace

void CLabel::MakeFakeBarcodeForPrinterDriver(tagOLD_LABEL_BARCODE* old, const tagLABEL_BARCODE* record) {
  if (!old) return;
  *old = tagOLD_LABEL_BARCODE{};
  if (!record) return;
  old->hibcFlags = record->hibcFlags;
  old->counterFlags = record->counterFlags;
  old->displayFlags = record->displayFlags;
  PutAnsi(old->format, record->format);
  PutAnsi(old->content, record->content);
  old->dataSource = record->dataSource;
  old->textFontSize = record->textFontSize;
  old->barType = record->barType;
  old->barHeight = record->barHeight;
  old->moduleWidth = record->moduleWidth;
  old->ratio = record->ratio;
  old->alignment = record->alignment;
  old->includeCheckDigit = record->includeCheckDigit;
  old->printAsBitmap = record->printAsBitmap;
  old->options = record->options;
  old->separatorHeight = record->separatorHeight;
  old->segmentsPerRow = record->segmentsPerRow;
  old->upcCheckDigitPos = record->upcCheckDigitPos;
  old->upcNumberSystemPos = record->upcNumberSystemPos;
  old->showQuietZones = record->showQuietZones;
}

int CLabel::SendBarcodeRecord(const tagLABEL_BARCODE* record) {
  currentBarcode_ = record;
  if (!driver_ || !driver_->DriverLoaded()) return 0;
  tagOLD_LABEL_BARCODE old;
  MakeFakeBarcodeForPrinterDriver(&old, record);
  return driver_->PrinterFunction(nullptr, prnfn::kBarcodeRecord, record ? reinterpret_cast<std::intptr_t>(&old) : 0);
}
