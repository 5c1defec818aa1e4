#include "engine/barcodefields/FldAutonumBarcode.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "engine/label/barcode/BarTypes.h"
#include "engine/core/util/FixedText.h"
#include "engine/core/counter/CountFnc.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/label/content/Depend.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/LabelDriver.h"
#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"
#include "platform/text/Codepage.h"

using fixedtext::Store;
using fixedtext::View;
using namespace bartypes;

CFldAutonumBarcode::CFldAutonumBarcode(CLabel* label) : CFldBarcode(label) {
  rec_.fieldType = kFieldAutonumBarcode;
  bar_.groupSize = 1;
  bar_.setCounting = kSetCountingOff;
  bar_.step = 1;
}

void CFldAutonumBarcode::SetCounterData(int groupSize, int setCounting, int step) {
  bar_.groupSize = std::uint16_t(groupSize);
  bar_.setCounting = std::uint16_t(setCounting);
  bar_.step = step;
}

void CFldAutonumBarcode::GetCounterData(int* groupSize, int* setCounting, int* step) const {
  if (groupSize) *groupSize = bar_.groupSize;
  if (setCounting) *setCounting = bar_.setCounting;
  if (step) *step = bar_.step;
}

int CFldAutonumBarcode::GetCurrentAutoString(char16_t* out, int capacity) {
  wrapped_ = 0;
  std::u16string content(View(bar_.content)), mask(View(bar_.format));
  const barcheck::Context context = CheckContext();
  int checks = 0;
  bool fixup = true;
  if (barcheck::IsCheckDigit(bar_.barType, bar_.includeCheckDigit, context)) {
    checks = bar_.barType == kMsi && (bar_.options & barcheck::kOptMsiTwoChecks) ? 2 : 1;
  } else if (bar_.includeCheckDigit) {
    fixup = false;  // Code 128, add-ons, EAN 128 and Code 93 carry no check place here
  }
  std::u16string tailContent, tailMask;
  if (checks == 2) {
    tailContent = content.substr(content.size() - std::min<std::size_t>(2, content.size()));
    content.resize(content.size() - tailContent.size());
    tailMask = mask.substr(mask.size() - std::min<std::size_t>(2, mask.size()));
    mask.resize(mask.size() - tailMask.size());
  }
  int start = 0, length = 0;
  std::u16string counter;
  if (CCountFnc::GetAutoValue(&start, &length, mask, content, checks == 1 ? 1 : 0, counter) != 0) return 0;
  counterStart_ = start;
  counterLength_ = length;

  const int group = bar_.groupSize ? bar_.groupSize : 1;
  const std::int64_t index = PrintIndex();
  const std::int64_t k = bar_.setCounting == kSetCountingOn ? index % group : index / group;
  const std::int64_t move = rec_.fieldType == kFieldBarcode ? 0 : std::int64_t(bar_.step) * k;
  if (move != 0) {
    int fitted = 0;
    if (move < std::numeric_limits<std::int32_t>::min() || move > std::numeric_limits<std::int32_t>::max())
      fitted = 0;
    else if (move < 0)
      fitted = CCountFnc::SubtractString(counter, std::int32_t(-move));
    else
      fitted = CCountFnc::AddString(counter, std::int32_t(move));
    if (!fitted) {
      // a counter that runs past its last value would repeat serials already printed
      TellWrapped();
      return 0;
    }
  }
  std::u16string text = content.substr(0, std::size_t(start)) + counter;
  if (std::size_t(start + length) < content.size()) text += content.substr(std::size_t(start + length));
  text += tailContent;
  if (bar_.barType == kEan128 && (bar_.options & barcheck::kOptApplicationId)) {
    std::string narrow = plat::Utf16ToAnsi(text);
    narrow.resize(std::max<std::size_t>(narrow.size() + 1, 400));
    OVBar_CalcEAN128AIcheckDigits(narrow.data());
    text = plat::AnsiToUtf16(narrow.c_str());
  }
  if (checks && fixup) {
    const barcheck::Result r =
        barcheck::FixupBarcodeCheckAndLg(text, std::size_t(std::max(capacity, 1)), CompatibleBarcodeType(bar_.barType),
                                         bar_.includeCheckDigit, int(GetBarExtraInfo()), View(bar_.format), context);
    if (!r.ok()) return 0;
  }
  if (out && capacity > 0) {
    const std::size_t n = std::min<std::size_t>(text.size(), std::size_t(capacity) - 1);
    std::copy_n(text.begin(), n, out);
    out[n] = 0;
  }
  FillCounterSettings(bar_);
  return 1;
}

void CFldAutonumBarcode::TellWrapped() {
  wrapped_ = 1;
  TellCounterAtLastValue();
}

int CFldAutonumBarcode::ResetCounterData() {
  if (!(bar_.counterFlags & kCntClearOnTime) || !CheckIfCounterShouldReset()) return 0;
  std::u16string content(View(bar_.content));
  CField::ResetCounterData(content, bar_.format);
  Store(bar_.content, content);
  SetAutoIndex(0);
  return 1;
}

int CFldAutonumBarcode::UpdateCounter(int increment, int keepIndex) {
  const bool toDisk = (bar_.counterFlags & kCntUpdateToDisk) != 0;
  if (reservation_.taken && (bar_.counterFlags & kCntGlobal)) {
    // the constants file already holds the value after the last label taken
    if (toDisk && !reservation_.next.empty())
      Store(bar_.content, std::u16string_view(reservation_.next).substr(0, kBarTextChars - 1));
    if (!keepIndex) SetAutoIndex(0);
    return toDisk ? 1 : 0;
  }
  if (increment != -1) SetAutoIndex(PrintIndex() + increment);
  char16_t text[kBarTextChars] = {};
  if (!GetCurrentAutoString(text, kBarTextChars)) return 0;
  if (toDisk || increment == -1) Store(bar_.content, text);
  if (!keepIndex) SetAutoIndex(0);
  if (!toDisk) return 0;
  FakeFormatForPromptedCounter(bar_.dataSource, bar_.format, text);
  return 1;
}

void CFldAutonumBarcode::SaveGlobalCounter(const char16_t* file, int fieldIndex) {
  if (!file || !(bar_.counterFlags & kCntGlobal)) return;
  // values were taken from the file label by label: the file holds the value after the
  // last one taken, and another process may have taken more since, so this label's view
  // written back (now or after any later job) could repeat them
  if (reservation_.taken) return;
  WriteGlobalCounter(file, fieldIndex, bar_.content, bar_.format);
}

void CFldAutonumBarcode::GetGlobalFieldCounterFromIniFile(const char16_t* file, int fieldIndex) {
  if (!file || !(bar_.counterFlags & kCntGlobal)) return;
  std::u16string content(View(bar_.content));
  if (ReadGlobalCounter(file, fieldIndex, bar_.format, content) && content.size() < kBarTextChars)
    Store(bar_.content, content);
}

CField::CounterSteps CFldAutonumBarcode::Steps() const {
  return CounterSteps{bar_.groupSize ? bar_.groupSize : 1, bar_.setCounting == kSetCountingOn};
}

CField::CounterFacts CFldAutonumBarcode::GetCounterFacts() {
  return CounterFacts{&reservation_,
                      bar_.format,
                      Steps(),
                      PrintIndex(),
                      (bar_.counterFlags & kCntGlobal) != 0,
                      (bar_.counterFlags & kCntUpdateToDisk) != 0,
                      wrapped_ != 0};
}

void CFldAutonumBarcode::CopyToOther(int mode, char16_t* text, int capacity, int* counterFlag, int* variableFlag) {
  char16_t now[kBarTextChars] = {};
  const int current = CounterTextForDependants(now, kBarTextChars);
  // after the value is made: a global counter's content then holds the group's reserved value
  const std::u16string saved(View(bar_.content));
  if (current > 0) Store(bar_.content, now);
  if (current >= 0) {
    CFld1DBar::CopyToOther(mode, text, capacity, counterFlag, variableFlag);
    AddOtherFieldFormatToBuffer(bar_.format);
  } else if (text && capacity > 0) {
    text[0] = 0;
  }
  Store(bar_.content, saved);
}

void CFldAutonumBarcode::SetTempUpdateToDiskCounterFlag() {
  savedUpdateToDisk_ = (bar_.counterFlags & kCntUpdateToDisk) != 0;
  if (savedUpdateToDisk_) return;
  savedContent_ = View(bar_.content);
  bar_.counterFlags |= kCntUpdateToDisk;
}

int CFldAutonumBarcode::RestoreUpdateToDiskCounterFlag() {
  if (savedUpdateToDisk_) return 0;
  Store(bar_.content, std::u16string_view(savedContent_).substr(0, kBarTextChars - 1));
  bar_.counterFlags &= std::uint8_t(~kCntUpdateToDisk);
  return 1;
}

int CFldAutonumBarcode::TakeDataFromNamedField() {
  if (bar_.dataSource != kDataOtherFields || rec_.name[0] != u'&' || !label_) return 0;
  CField* source = label_->Depend().FindOtherField(rec_.name + 1);
  if (!source || source == this) return 0;
  char16_t data[kBarTextChars] = {};
  int counterFlag = 0, variableFlag = 0;
  source->CopyToOther(2, data, kBarTextChars, &counterFlag, &variableFlag);
  std::u16string merged;
  MergeCountFieldFormatWithNewData(merged, bar_.format, data);
  if (merged.size() >= kBarTextChars) return 0;
  Store(bar_.content, merged);
  label_->Depend().UpdateDependentFieldsEx(0, this, rec_.name, bar_.content);
  return 1;
}

int CFldAutonumBarcode::RefreshField(HDC) {
  if (bar_.dataSource == kDataOtherFields) {
    TakeDataFromNamedField();
    return 1;
  }
  if (bar_.dataSource != kDataDatabase) return 1;
  std::u16string previous;
  return RefreshField1Bar(&previous);
}

void CFldAutonumBarcode::UpdateDependentsWithText(const char16_t* text) {
  // the fields copying the counter see this label's value: for the update the field is a
  // plain barcode holding it
  const std::u16string content(View(bar_.content));
  const std::uint16_t type = rec_.fieldType;
  Store(bar_.content, text);
  rec_.fieldType = kFieldBarcode;
  label_->Depend().UpdateAllDependencies(0);
  rec_.fieldType = type;
  Store(bar_.content, content);
}

int CFldAutonumBarcode::Print(HDC, RECT* box, int) {
  if (!label_ || !box) return 0;
  const tagPRINT_JOB& job = label_->Data().job;
  NoteChangingDataPrinted();
  // Nothing reaches the driver for data the symbol refuses: its settings would apply to
  // the next field.
  auto printable = [this](const char16_t* data) {
    if (!IsFieldDisabled() && !CheckPrintableData(data, 0)) return false;
    if (bar_.dataSource == kDataFixed && !(bar_.hibcFlags & kFromDatabase) && label_->Data().printing)
      label_->Printer().FixedData();
    return true;
  };
  TakeDataFromNamedField();
  // while a job runs the index comes from the job's count of labels
  if (job.passRunning) SetAutoIndex(GetCurrentAutofieldIndex());
  char16_t text[kBarTextChars] = {};
  const bool global = GlobalCounterInJob();
  const int made = global ? GlobalCounterTextForLabel(text, kBarTextChars) : GetCurrentAutoString(text, kBarTextChars);
  if (!made) {
    if (wrapped_ || global) return 0;  // the job stops rather than repeat a serial
    return printable(u"") ? StandarBarPrint(box, u"", 0) : 0;
  }
  if (PrintIndex() > 0) UpdateDependentsWithText(text);
  if (!printable(text)) return 0;
  if (IsFieldDisabled()) return 1;
  label_->Printer().SelectColour(rec_.headNumber);
  label_->Printer().VariableField();
  // a job the printer counts itself, or a picture, gets the counter's settings
  if (job.printerSerialises || bar_.printAsBitmap) SendCounterSettings(bar_);
  if (SkipAddonBarcodeSendTogetherWithMother()) return 1;
  label_->Printer().BarcodeRecord(reinterpret_cast<std::intptr_t>(&bar_));
  std::u16string mask(View(bar_.format));
  label_->Printer().FieldMask(mask.data(), 0);
  if (IsColorGivenInRGB()) label_->Printer().RgbColour(std::intptr_t(GetRGBcolor(0)));
  // the printer's own date escapes, or the text expanded here, as for a plain barcode
  return StandarBarPrint(box, text, 0);
}
