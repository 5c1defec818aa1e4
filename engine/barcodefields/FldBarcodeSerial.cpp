// Whether the printer can produce a barcode field's changing data across the labels of a
// job by itself (the label sent once with a count). Each reason it cannot sets its bit in
// the job's serial-check word and makes the answer 0.
#include <string>

#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "engine/core/labelif/CountingReasons.h"
#include "engine/core/util/FixedText.h"
#include "engine/label/barcode/BarTypes.h"
#include "engine/barcodefields/FldAutonumBarcode.h"
#include "engine/barcodefields/FldBarcode.h"
#include "engine/label/content/Depend.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/LabelDriver.h"

using fixedtext::View;
using namespace bartypes;

namespace {

bool MultiUp(const tagLABEL_NEW& record) { return record.columns > 1 || record.rows > 1; }

}  // namespace

void CFld1DBar::FillCounterSettings(const tagLABEL_BARCODE& c) {
  if (!label_) return;
  std::intptr_t* block = label_->Data().job.counterSettings;
  block[0] = c.groupSize;
  block[1] = c.step;
  block[2] = c.setCounting != kSetCountingOn;
  block[3] = 0;
  block[9] = c.counterType;
}

void CFld1DBar::SendCounterBlock() {
  if (label_)
    label_->Printer().CounterRecord(reinterpret_cast<std::intptr_t>(label_->Data().job.counterSettings));
}

void CFld1DBar::NoteChangingDataPrinted() {
  if (label_) label_->Data().job.realDbBitmap2 = 1;
}

void CFld1DBar::SendCounterSettings(const tagLABEL_BARCODE& c) {
  FillCounterSettings(c);
  SendCounterBlock();
}

int CFld1DBar::PrinterFillsDates(bool native) {
  const LabelPrinter printer = Printer();
  if (!printer.HasHost()) return 1;
  // no date code to expand: the answer the question would give, without the copy it reads
  if (printer.WithoutDateCodes(View(bar_.content))) return 1;
  std::u16string data(View(bar_.content));
  data.resize(std::max<std::size_t>(data.size() + 1, 301), u'\0');
  return printer.SupportsDateField(prncap::kBarcodeDateFields, native ? 1 : 0, data.data(), int(data.size()));
}

int CFld1DBar::CheckIfPrinterSupportBarAutoField(const CFld1DBar& counter, bool itself) {
  if (!label_) return 0;
  tagPRINT_JOB& job = label_->Data().job;
  auto reason = [&](int bit) { job.serialFlags |= bit; };
  const bool enabled = !rec_.printDisabled;
  const int counterLength = Printer().CounterDigits() & 0xFFFF;
  if (rec_.name[0] == u'@') job.jobPerLabel = 1;
  const bool aiSerial = CheckIfBarcodeIsAiSerial() != 0;
  if (aiSerial && !Printer().AiSerialSupport()) reason(countingreason::NoCheckDigitCounting);
  if (bar_.includeCheckDigit && !Printer().CheckDigitSupport(CompatibleBarcodeType(bar_.barType)))
    reason(countingreason::NoCheckDigitCounting);
  if (bar_.printAsBitmap) {
    reason(countingreason::BarcodePrintsAsBitmap);
    job.realDbBitmap1 = 1;
    if (Printer().BitmapsStopCounting()) reason(countingreason::BitmapsDestroyAutoOperation);
  }
  if (itself) {
    const tagLABEL_BARCODE& c = counter.Bar();
    const auto caps = std::uint32_t(Printer().Capabilities());
    if (c.setCounting == kSetCountingOn && !(caps & prncap::kSetCounting)) reason(countingreason::CannotGroupNumbering);
    // the previous counter of this check left its group size in the settings block
    const auto group = [](std::intptr_t g) { return g ? g : 1; };
    if (job.printerCounters > 1 && (Printer().Capabilities2() & prncap::k2SerialCheck) &&
        group(job.counterSettings[0]) != group(c.groupSize))
      reason(countingreason::CannotGroupNumbering);
    const int largest = Printer().LargestGroup();
    if (largest > 0 && c.groupSize > largest) reason(countingreason::CannotGroupNumbering);
    int start = 0, end = 0;
    std::u16string part;
    const int length = extractAutostringFromString(&start, &end, part, c.content, c.format);
    if (counterLength && length > counterLength) reason(countingreason::TooManyDigits);
    std::u16string mask(View(c.format));
    mask.push_back(u'\0');
    if (label_->Printer().CannotCountFormat(mask.data(), 0)) reason(countingreason::NonDigits);
    if (const LabelPrinter printer = Printer(); printer.HasHost())
      if (!printer.SupportsNonNumeric(0, part.c_str())) reason(countingreason::NonDigits);
  }
  FillCounterSettings(counter.Bar());
  if (MultiUp(label_->Data().rec)) reason(countingreason::MultipleLabelsPerSide);
  if (aiSerial) {
    if (enabled || rec_.name[0]) {
      // the print job advances this field's serial itself
      job.gs1SerialField = 1;
      job.gs1SerialFieldPtr = this;
      reason(countingreason::NoAi00SerialNumber);
    }
    return job.serialFlags == 0 ? 1 : 0;
  }
  if (!PrinterFillsDates(!bar_.printAsBitmap)) {
    if (bar_.printAsBitmap) {
      reason(countingreason::BarcodePrintsAsBitmap);
      job.realDbBitmap1 = 1;
    }
    if (enabled || rec_.name[0]) reason(countingreason::NoDateTimeFields);
  }
  return job.serialFlags == 0 ? 1 : 0;
}

int CFldBarcode::pCheckSerial(tagLABEL_NEW* record, int allowMultiUp) {
  if (!label_) return 0;
  tagPRINT_JOB& job = label_->Data().job;
  auto reason = [&](int bit) { job.serialFlags |= bit; };
  if (record && MultiUp(*record) && !allowMultiUp) return 0;
  if (rec_.name[0] == u'@') job.jobPerLabel = 1;
  int answer = 1;
  const bool changing = !DatabaseFieldConstantDuringPrinting();
  if (bar_.dataSource == kDataOtherFields && changing) {
    std::u16string reference(View(bar_.name));
    int index = -1, kind = 0;
    if (CheckIfOtherFieldIsAuto(reference, &index, &kind)) {
      CField* source = label_->Depend().FieldAt(index);
      auto* counter = dynamic_cast<CFldAutonumBarcode*>(source);
      if (!source) {
        reason(countingreason::SourceCannotCount);
        return 0;
      }
      char16_t content[kBarTextChars] = {}, format[kBarTextChars] = {};
      source->GetFieldContentAndFormat(content, format, 0);
      if (!IsSimpleCopyFromOther(bar_.name, format)) return 1;
      if (!counter) {
        // a counter the barcode copies but cannot describe to the printer
        reason(countingreason::NonDigits);
        return 0;
      }
      if (!rec_.printDisabled) ++job.printerCounters;
      CheckIfPrinterSupportBarAutoField(*counter, false);
      if (job.serialFlags == 0) return 1;
      answer = 0;
    }
  }
  if (bar_.dataSource == kDataDatabase && bar_.databaseNumber == 0 && changing) {
    reason(countingreason::DatabaseField);
    answer = 0;
  }
  if (bar_.dataSource == kDataDatabase && View(bar_.name) != u"__DBFAKE__") job.jobPerLabel = 1;
  if (bar_.printAsBitmap) {
    if (bar_.dataSource == kDataDatabase) job.realDbBitmap1 = 1;
    if (Printer().BitmapsStopCounting()) {
      reason(countingreason::BitmapsDestroyAutoOperation);
      answer = 0;
    }
  }
  if (CheckIfBarcodeIsAiSerial()) {
    if (!rec_.printDisabled || rec_.name[0]) {
      job.gs1SerialField = 1;
      job.gs1SerialFieldPtr = this;
      reason(countingreason::NoAi00SerialNumber);
      answer = 0;
    }
    return answer;
  }
  if (!PrinterFillsDates(!bar_.printAsBitmap)) {
    if (bar_.printAsBitmap) {
      reason(countingreason::BarcodePrintsAsBitmap);
      job.realDbBitmap1 = 1;
    }
    if (!rec_.printDisabled || rec_.name[0]) {
      reason(countingreason::NoDateTimeFields);
      answer = 0;
    }
  }
  return answer;
}

int CFldAutonumBarcode::pCheckSerial(tagLABEL_NEW* record, int allowMultiUp) {
  if (!label_) return 0;
  if (record && MultiUp(*record) && !allowMultiUp) return 0;
  tagPRINT_JOB& job = label_->Data().job;
  // a global counter is never one the printer counts
  if (GlobalCounterStopsPrinterSerial()) return 0;
  if (!rec_.printDisabled) ++job.printerCounters;
  return CheckIfPrinterSupportBarAutoField(*this, true);
}
