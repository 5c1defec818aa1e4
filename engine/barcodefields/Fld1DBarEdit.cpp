// A linear barcode field as the designer creates it, the data it hands to other fields and
// to the print log, and new data poked into it.
#include <algorithm>

#include "PrinterDrivers/framework/DriverRecords.h"
#include "engine/core/labelif/DataSource.h"
#include "engine/core/util/FixedText.h"
#include "engine/label/barcode/BarTypes.h"
#include "engine/label/barcode/BarUtils.h"
#include "engine/barcodefields/Fld1DBar.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/setup/SetupBlock.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/LabelDriver.h"

using fixedtext::Store;
using fixedtext::View;
using namespace bartypes;

namespace {

constexpr std::uint32_t kDriverDrawsBarcodes = 0x20000;  // capability: no bitmap needed
constexpr int kDefaultsBlock = 6;                        // host code 61 block kind: new field defaults

void Copy(char16_t* out, std::u16string_view text, std::size_t size) {
  if (!out || !size) return;
  std::size_t n = std::min(text.size(), size - 1);
  std::copy_n(text.begin(), n, out);
  out[n] = 0;
}

}  // namespace

void CFld1DBar::AddGeneralIntoEditField(int full) {
  if (!full) {
    // End of editing: the label keeps these two settings as the next field's defaults.
    if (label_) {
      label_->SetGlobalDisablePrinting(rec_.printDisabled);
      label_->SetGlobalPrePrinted(rec_.prePrinted);
    }
    return;
  }
  const tagINIFILE_SETUPDATA* setup = label_ ? label_->GetSetupBlock() : nullptr;
  const int configured = setup ? setup->DefaultBarcode : kCode39;
  const BarType* type = configured ? Find(configured) : nullptr;
  bar_.barType = std::uint16_t(type ? type->code : kCode39);
  Store(bar_.format, type ? CBarUtils::GetBarFormatString(type->code, 0) : u"");
  bar_.includeCheckDigit = 0;
  bar_.displayFlags = kDispHumanReadable;
  Store(bar_.content, u"");
  bar_.ratio = kRatio2to1;
  bar_.textFontSize = 10;
  bar_.groupSize = 1;
  bar_.setCounting = kSetCountingOff;
  bar_.step = 1;
  bar_.counterFlags = 0;
  rec_.box.right = rec_.box.left + 303;
  rec_.box.bottom = rec_.box.top + 202;
  bar_.barHeight = 150;
  bar_.moduleWidth = 303;
  bar_.dataSource = kDataFixed;
  rec_.printDisabled = 0;
  bar_.upcCheckDigitPos = bar_.upcNumberSystemPos = 0;
  bar_.printAsBitmap = !(label_ && (label_->GetPrinterCapabilites() & kDriverDrawsBarcodes));
  if (label_) {
    const std::uint32_t options = label_->Record().flags;
    rec_.backSide = (options & 0x04) && (options & 0x10) && !(options & 0x08);
    if (CAppIf* app = label_->GetAppIf())
      app->NotifyPrintJob(reinterpret_cast<HostWord>(label_), kDefaultsBlock, 0, reinterpret_cast<HostWord>(&bar_));
  }
}

void CFld1DBar::CopyToOther(int mode, char16_t* text, int capacity, int* counterFlag, int* variableFlag) {
  const std::u16string saved(View(bar_.content));
  std::u16string data = saved;
  if (bar_.printAsBitmap) {
    barcheck::Context context = CheckContext();
    if (context.expandDates) data = context.expandDates(data);
  }
  if (variableFlag) {
    const char s = bar_.dataSource;
    *variableFlag = s == kDataOperator || s == kDataDatabase || s == kDataDatabase2 ||
                    (bar_.hibcFlags & kFromDatabase) || CheckIfBarcodeIsAiSerial();
  }
  if (counterFlag) *counterFlag = IsAutonum();
  if (mode == 1 && FieldContainsCode128CommandCodes()) {
    Copy(text, barcheck::RemoveCode128FncCodes(data), std::size_t(std::max(capacity, 0)));
    return;
  }
  Copy(text, data, std::size_t(std::max(capacity, 0)));
  if (label_ && text && capacity > 0) {
    // the driver may adjust what is copied: colour, mask, name, then the data itself
    label_->Printer().SelectColour(rec_.headNumber);
    char16_t mask[kBarTextChars] = {};
    std::copy_n(bar_.format, kBarTextChars, mask);
    label_->Printer().FieldMask(mask, kBarTextChars);
    char16_t name[kFieldNameChars] = {};
    std::copy_n(rec_.name, kFieldNameChars, name);
    label_->Printer().FieldName(name, kFieldNameChars);
    PRNIO_TEXTRECORD record;
    record.word[PRNIO_TEXTRECORD::kTextWord] = ToPrnWord(text);
    label_->Printer().TextRecord(reinterpret_cast<std::intptr_t>(&record));
  }
  if (!IsAutonum()) AddOtherFieldFormatToBuffer(bar_.format);
}

int CFld1DBar::CheckIfFieldToBeLogged(char16_t* name, int nameSize, char16_t* content, int contentSize) {
  if (!IsVariableField() && !(bar_.hibcFlags & kHibcData)) {
    Copy(name, u"", std::size_t(std::max(nameSize, 0)));
    Copy(content, u"", std::size_t(std::max(contentSize, 0)));
    return 0;
  }
  Copy(name, View(rec_.name), std::size_t(std::max(nameSize, 0)));
  Copy(content, View(bar_.content), std::size_t(std::max(contentSize, 0)));
  return 1;
}

int CFld1DBar::PokeFieldWithNewData(const char16_t* text) {
  if (!text) return 0;
  if (std::u16string_view(text).size() >= kBarTextChars) {
    Report({barcheck::Fault::kTooLong, int(kBarTextChars) - 1});
    return 0;
  }
  DirtyCopyContentMakeFormat(bar_.content, bar_.format, text);
  return 1;
}

void CFld1DBar::RememberContent() { Store(remembered_, View(bar_.content)); }

void CFld1DBar::RestoreContent() {
  if (!remembered_[0]) return;
  PokeFieldWithNewData(remembered_);
  remembered_[0] = 0;
}

int CFld1DBar::GetFieldListBitmapNoForDataType() {
  const char s = bar_.dataSource;
  if (s == kDataOperator) return 1;
  if (s == kDataOtherFields) return 2;
  if (IsAutonum()) {
    if (s != kDataFixed) return 0;
    std::u16string_view name = View(bar_.name);
    if (name.starts_with(u"@@")) return name.size() > 2 ? 4 : 0;
    return name.size() > 1 && name.starts_with(u"@") ? 3 : 0;
  }
  if (s == kDataDatabase) return bar_.databaseNumber > 1 ? 4 : 3;
  return 0;
}
