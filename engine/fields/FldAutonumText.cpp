#include "engine/fields/FldAutonumText.h"

#include <algorithm>
#include <limits>
#include <span>

#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "engine/core/util/FixedText.h"
#include "engine/core/counter/CountFnc.h"
#include "engine/label/model/FieldNaming.h"
#include "engine/fields/TextFile.h"
#include "engine/fields/TextProp.h"
#include "engine/label/model/FieldFactory.h"
#include "engine/label/model/Label.h"

using fixedtext::Store;
using fixedtext::View;

// Every call registers: a later registration for the same number must not make this one a silent no-op.
void RegisterCounterTextFieldType() {
  RegisterFieldType(kFieldAutonumText, [](CLabel* label) -> CField* { return new CFldAutonumText(label); },
                    textprop::kTextPropTable);
}

CFldAutonumText::CFldAutonumText(CLabel* label) : CFldSingleLineText(label) { rec_.fieldType = kFieldAutonumText; }

int CFldAutonumText::GetFieldListBitmapNoForDataType() {
  const std::u16string_view name = View(rec_.name);
  switch (text_.dataSource) {
    case kDataOperator:
      return 1;
    case kDataOtherFields:
      return 2;
    case kDataFixed:
      // names of the "@" kind mark data that changes label by label
      if (name.size() >= 2 && name[0] == u'@' && name[1] != u'@') return 3;
      if (name.size() >= 3 && name[0] == u'@' && name[1] == u'@') return 4;
      return 0;
    default: return 0;
  }
}

int CFldAutonumText::GetFieldOtherFieldName(char16_t* text) {
  const bool named = text_.dataSource == kDataOtherFields && rec_.name[0] == u'&';
  const std::u16string_view source = named ? View(rec_.name).substr(1) : u"";
  if (text) {
    std::copy(source.begin(), source.end(), text);
    text[source.size()] = 0;
  }
  return named ? int(source.size()) : 0;
}

// --- Binary file form ---

void CFldAutonumText::CopyUFieldIntoFileFormat(tagFIELD_FILE*, void* typePart, int mode) {
  WriteTypePart(typePart, mode, true);
}

int CFldAutonumText::SaveInFile_LongData_DbName_OtherFieldNames(void* file, void* recordTable, int index,
                                                                long* offset) {
  return WritePendingLongData(file, recordTable, index, offset);
}

void CFldAutonumText::InitializeUFieldFromFileFormat(const tagFIELD_FILE* record, long, long longDataSize, int mode) {
  ReadTypePart(record, longDataSize, mode, true);
}

// --- Counter settings ---

void CFldAutonumText::SetCounterData(int groupSize, int setCounting, int step) {
  text_.groupSize = std::uint16_t(groupSize);
  text_.setCounting = std::uint16_t(setCounting);
  text_.stepSize = std::int16_t(step);
}

void CFldAutonumText::GetCounterData(int* groupSize, int* setCounting, int* step) const {
  if (groupSize) *groupSize = text_.groupSize;
  if (setCounting) *setCounting = text_.setCounting;
  if (step) *step = text_.stepSize;
}

int CFldAutonumText::GetCurrentAutoString(char16_t* out, int capacity) {
  wrapped_ = 0;
  // counted label by label: views into the field's own texts and the counter in a room of
  // its own, with no text made on the way
  const std::u16string_view content = View(text_.content);
  std::u16string madeFormat;
  // a field given a content without a format (a remote ADDNEWFIELD) counts as the file
  // reader would make it count: its first run of digits
  if (!text_.format[0]) madeFormat = textfile::CounterFormatFromContent(content, u'^');
  const std::u16string_view format = text_.format[0] ? View(text_.format) : std::u16string_view(madeFormat);
  int start = 0, length = 0;
  std::u16string_view found;
  if (CCountFnc::GetAutoValue(&start, &length, format, content, 0, found) != 0) return 0;
  counterStart_ = start;
  counterDigits_ = length;
  char16_t room[CCountFnc::kMaxCounterLength];
  const std::span<char16_t> counter(room, found.size());
  std::copy(found.begin(), found.end(), counter.begin());
  const std::int64_t group = text_.groupSize ? text_.groupSize : 1;
  const std::int64_t index = PrintIndex();
  const std::int64_t k = text_.setCounting == kSetCountingOnText ? index % group : index / group;
  // standing in for a plain text (while its dependants take its value) it does not move
  const std::int64_t move = rec_.fieldType == kFieldText ? 0 : std::int64_t(text_.stepSize) * k;
  const std::int64_t limited = std::clamp<std::int64_t>(move, -std::numeric_limits<std::int32_t>::max(),
                                                        std::numeric_limits<std::int32_t>::max());
  const int fitted = limited < 0   ? CCountFnc::SubtractString(counter, std::int32_t(-limited))
                     : limited > 0 ? CCountFnc::AddString(counter, std::int32_t(limited))
                                   : 1;
  if (!counter.empty() && (!fitted || limited != move)) {
    // a counter that runs past its last value would repeat values already printed
    // (an empty counter part has no value to repeat)
    wrapped_ = 1;
    TellCounterAtLastValue();
    return 0;
  }
  if (out && capacity > 0) {
    // the content before the counter, the counter, and the content after its run
    const std::u16string_view before = content.substr(0, std::min<std::size_t>(std::size_t(start), content.size()));
    const std::u16string_view after =
        std::size_t(start + length) < content.size() ? content.substr(std::size_t(start + length)) : u"";
    std::size_t left = std::size_t(capacity) - 1;
    char16_t* at = out;
    for (std::u16string_view part : {before, std::u16string_view(counter.data(), counter.size()), after}) {
      const std::size_t n = std::min(part.size(), left);
      at = std::copy_n(part.begin(), n, at);
      left -= n;
    }
    *at = 0;
  }
  if (label_) {
    // the printer counter record the driver gets with sub-code 13
    std::intptr_t* record = label_->Data().job.counterSettings;
    record[0] = text_.groupSize;
    record[1] = text_.stepSize;
    record[2] = text_.setCounting != kSetCountingOnText;
    record[3] = (text_.textFlags & kTxtSuppressZeros) ? 1 : 0;
    record[9] = text_.counterType;
  }
  return 1;
}

int CFldAutonumText::ResetCounterData() {
  if (!(text_.optionFlags & kOptClearOnTime) || !CheckIfCounterShouldReset()) return 0;
  const std::u16string before(View(text_.content));
  std::u16string content = before;
  CField::ResetCounterData(content, text_.format);
  Store(text_.content, content);
  SetAutoIndex(0);
  return content != before ? 1 : 0;
}

int CFldAutonumText::UpdateCounter(int increment, int keepIndex) {
  const bool toDisk = (text_.optionFlags & kOptUpdateToDisk) != 0;
  if (reservation_.taken && (text_.optionFlags & kOptGlobalCounter)) {
    // the constants file already holds the value after the last label taken
    if (toDisk && !reservation_.next.empty())
      Store(text_.content, std::u16string_view(reservation_.next).substr(0, kTextMaxChars));
    if (!keepIndex) SetAutoIndex(0);
    return toDisk ? 1 : 0;
  }
  if (increment != -1) SetAutoIndex(PrintIndex() + increment);
  char16_t text[kTextChars] = {};
  if (!GetCurrentAutoString(text, kTextChars)) return 0;
  if (toDisk || increment == -1) Store(text_.content, text);
  if (!keepIndex) SetAutoIndex(0);
  if (!toDisk) return 0;
  FakeFormatForPromptedCounter(text_.dataSource, text_.format, text);
  return 1;
}

// --- Global counters and update to disk for a moment ---

void CFldAutonumText::SaveGlobalCounter(const char16_t* file, int fieldIndex) {
  if (!file || !(text_.optionFlags & kOptGlobalCounter)) return;
  // values were taken from the file label by label: the file holds the value after the
  // last one taken, and another process may have taken more since, so this label's view
  // written back (now or after any later job) could repeat them
  if (reservation_.taken) return;
  WriteGlobalCounter(file, fieldIndex, text_.content, text_.format);
}

void CFldAutonumText::GetGlobalFieldCounterFromIniFile(const char16_t* file, int fieldIndex) {
  if (!file || !(text_.optionFlags & kOptGlobalCounter)) return;
  std::u16string content(View(text_.content));
  // a stored value longer than the field holds is not taken in part
  if (ReadGlobalCounter(file, fieldIndex, text_.format, content) && content.size() <= std::size_t(kTextMaxChars))
    Store(text_.content, content);
}

CField::CounterSteps CFldAutonumText::Steps() const {
  return CounterSteps{text_.groupSize ? text_.groupSize : 1, text_.setCounting == kSetCountingOnText};
}

CField::CounterFacts CFldAutonumText::GetCounterFacts() {
  return CounterFacts{&reservation_,
                      text_.format,
                      Steps(),
                      PrintIndex(),
                      (text_.optionFlags & kOptGlobalCounter) != 0,
                      (text_.optionFlags & kOptUpdateToDisk) != 0,
                      wrapped_ != 0};
}

void CFldAutonumText::SetTempUpdateToDiskCounterFlag() {
  updateToDiskWasSet_ = (text_.optionFlags & kOptUpdateToDisk) != 0;
  if (updateToDiskWasSet_) return;
  savedContent_ = View(text_.content);
  text_.optionFlags |= kOptUpdateToDisk;
}

int CFldAutonumText::RestoreUpdateToDiskCounterFlag() {
  if (updateToDiskWasSet_) return 0;
  Store(text_.content, std::u16string_view(savedContent_).substr(0, kTextMaxChars));
  text_.optionFlags &= std::uint8_t(~kOptUpdateToDisk);
  return 1;
}

// --- Data for dependants ---

void CFldAutonumText::CopyToOther(int mode, char16_t* text, int capacity, int* counterFlag, int* variableFlag) {
  char16_t now[kTextChars] = {};
  const bool current = CounterTextForDependants(now, kTextChars) > 0;
  // after the value is made: a global counter's content then holds the group's reserved value
  const std::u16string saved(View(text_.content));
  if (current) Store(text_.content, now);
  CFldSingleLineText::CopyToOther(mode, text, capacity, counterFlag, variableFlag);
  AddOtherFieldFormatToBuffer(text_.format);
  Store(text_.content, saved);
}

int CFldAutonumText::OkToResizeWithMouse() {
  if (IsFreeAngle()) return 0;
  if (text_.fontId && ((std::uint32_t(Printer().Capabilities()) & prncap::kFreeSizes) ||
                       !Printer().ScalableFont(text_.fontId)))
    return 0;
  return (text_.textFlags & kTxtSizeInPoints) ? 0 : 1;
}
