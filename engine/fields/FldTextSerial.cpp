// Whether the printer can produce a text field by itself for every label of a job, so that
// the label is sent once with a count. Each reason the printer cannot sets its bit in the
// job's serial-check word and makes the answer 0.
#include <algorithm>
#include <string>

#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "engine/core/labelif/CountingReasons.h"
#include "engine/core/util/FixedText.h"
#include "engine/fields/FldText.h"
#include "engine/label/content/Depend.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/LabelDriver.h"
#include "engine/label/model/LabelMembers.h"

using fixedtext::View;

namespace {

bool MultiUp(const tagLABEL_NEW* record) { return record && (record->columns > 1 || record->rows > 1); }

}  // namespace

// Whether the printer fills the text itself (no date codes, or codes it prints).
static int PrinterFillsDates(CLabel* label, int font, std::u16string_view given, int limit) {
  const LabelPrinter printer = label ? label->Printer() : LabelPrinter();
  if (!printer.HasHost()) return 1;
  // no date code to expand: the answer the question would give, without the copy it reads
  if (printer.WithoutDateCodes(given)) return 1;
  std::u16string text(given);
  text.resize(std::size_t(std::max(limit, int(text.size()) + 1)), u'\0');
  return printer.SupportsDateField(prncap::kDateFields, font, text.data(), limit);
}

int CFldSingleLineText::PrinterFillsContentDates() {
  return PrinterFillsDates(label_, text_.fontId, View(text_.content), kTextChars);
}

int CFldSingleLineText::CheckIfPrinterSupportTextAutoField(const char16_t* name, const char16_t* content,
                                                          const char16_t* format, int groupSize, int setCounting,
                                                          int step, bool counter) {
  if (!label_) return 0;
  tagPRINT_JOB& job = label_->Data().job;
  auto reason = [&](int bit) { job.serialFlags |= bit; };
  if (name && name[0] == u'@') job.jobPerLabel = 1;
  const bool trueTypeAsBitmap = text_.fontId == 0 && !PrinterCanHandleTTfont();
  if (trueTypeAsBitmap) {
    reason(countingreason::TrueTypeFontInAutoField);
    job.realDbBitmap1 = 1;
  }
  if (counter) {
    const auto caps = std::uint32_t(Printer().Capabilities());
    if (setCounting == kSetCountingOnText && !(caps & prncap::kSetCounting))
      reason(countingreason::CannotGroupNumbering);
    const int largest = Printer().LargestGroup();
    if (largest > 0 && groupSize > largest) reason(countingreason::CannotGroupNumbering);
    const auto digits = std::uint32_t(Printer().CounterDigits());
    int start = 0, end = 0;
    std::u16string counterPart;
    const int length = extractAutostringFromString(&start, &end, counterPart, content, format);
    if (int(digits & 0xFFFF) && length > int(digits & 0xFFFF)) reason(countingreason::TooManyDigits);
    if ((digits >> 16) && length < int(digits >> 16)) reason(countingreason::TooFewDigits);
    std::u16string mask(format ? format : u"");
    if (QueryText(&PrinterQuestions::CannotCountFormat, mask)) reason(countingreason::NonDigits);
    if (const LabelPrinter printer = label_->Printer(); printer.HasHost())
      if (!printer.SupportsNonNumeric(0, counterPart.c_str())) reason(countingreason::NonDigits);
  }
  if (MultiUp(&label_->Data().rec)) reason(countingreason::MultipleLabelsPerSide);
  // Any field the printer is to count by itself: its font, and the record it is asked to take.
  if (Printer().FontNotForCounting(text_.fontId)) reason(countingreason::FontCannotCount);
  std::int32_t record[10] = {setCounting, groupSize, step, text_.fontId, text_.textFlags & (kTxtInverse | kTxtSuppressZeros),
                             (text_.textStyle & 0x2) != 0, (text_.textStyle & 0x4) != 0, (text_.textStyle & 0x8) != 0,
                             0, 0};
  if (label_->Printer().RefusesCounter(reinterpret_cast<char16_t*>(record), 0))
    reason(countingreason::FontCannotCount);
  if (trueTypeAsBitmap) {
    if (text_.dataSource == kDataDatabase && !DatabaseFieldConstantDuringPrinting()) job.realDbBitmap1 = 1;
    if (Printer().BitmapsStopCounting()) reason(countingreason::BitmapsDestroyAutoOperation);
  }
  const int digitLimit = std::max(1, Printer().CounterDigits() & 0xFFFF);
  if (!PrinterFillsDates(label_, text_.fontId, content ? content : u"", std::max(digitLimit, kTextChars))) {
    reason(countingreason::NoDateTimeFields);
    if (text_.fontId == 0) {
      reason(countingreason::TrueTypeFontInAutoField);
      job.realDbBitmap1 = 1;
    }
  }
  return job.serialFlags == 0 ? 1 : 0;
}

int CFldText::pCheckSerial(tagLABEL_NEW* record, int allowMultiUp) {
  if (!label_) return 0;
  tagPRINT_JOB& job = label_->Data().job;
  auto reason = [&](int bit) { job.serialFlags |= bit; };
  int answer = 1;
  if (MultiUp(record) && !allowMultiUp) return 0;
  if (rec_.name[0] == u'@') job.jobPerLabel = 1;
  const bool changing = !DatabaseFieldConstantDuringPrinting();
  if (text_.dataSource == kDataOtherFields && changing) {
    std::u16string reference(View(text_.dataName));
    int index = -1, kind = 0;
    if (!CheckIfOtherFieldIsAuto(reference, &index, &kind)) {
      // a named source that does not exist cannot be counted by the printer
      if (!label_->FindFieldFromName(reference.c_str())) {
        reason(countingreason::SourceCannotCount);
        return 0;
      }
    } else {
      CField* source = label_->Depend().FieldAt(index);
      char16_t sourceContent[kTextChars * 2] = {}, sourceFormat[kTextChars * 2] = {};
      if (source) source->GetFieldContentAndFormat(sourceContent, sourceFormat, 0);
      if (!IsSimpleCopyFromOther(text_.dataName, sourceFormat)) return 1;
      if (!rec_.printDisabled) ++job.printerCounters;
      int group = 1, setCounting = kSetCountingOffText, step = 1;
      if (auto* text = dynamic_cast<CFldSingleLineText*>(source)) {
        group = text->Text().groupSize;
        setCounting = text->Text().setCounting;
        step = text->Text().stepSize;
      }
      CheckIfPrinterSupportTextAutoField(source ? source->FieldName() : nullptr, sourceContent, sourceFormat, group,
                                         setCounting, step, true);
      if (job.serialFlags == 0) return 1;
      answer = 0;
    }
  }
  if (text_.dataSource == kDataDatabase && text_.databaseNumber == 0 && changing) {
    reason(countingreason::DatabaseField);
    answer = 0;
  }
  if (text_.dataSource == kDataDatabase && View(text_.dataName) != u"__DBFAKE__") job.jobPerLabel = 1;
  if (text_.fontId == 0 && !PrinterCanHandleTTfont()) {
    if (text_.dataSource == kDataDatabase && changing) job.realDbBitmap1 = 1;
    if (Printer().BitmapsStopCounting()) {
      reason(countingreason::BitmapsDestroyAutoOperation);
      answer = 0;
    }
  }
  if (!PrinterFillsContentDates()) {
    reason(countingreason::NoDateTimeFields);
    if (text_.fontId == 0) {
      reason(countingreason::TrueTypeFontInAutoField);
      job.realDbBitmap1 = 1;
    }
    answer = 0;
  }
  return answer;
}
