// The counter part of a field's data (the run of digit mask characters), the counters'
// reset time and the print state counters read.
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "engine/core/hostif/AppIf.h"
#include "engine/core/labelif/CountingReasons.h"
#include "engine/core/setup/SetupData.h"
#include "platform/time/TimeDate.h"
#include "engine/core/util/AnsiText.h"
#include "engine/core/util/WideText.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/Label.h"
#include "platform/ini/FileLock.h"
#include "platform/ini/Profile.h"
#include "platform/trace/Clock.h"

namespace {

// Room for a counter's text: the longest of the field kinds that count.
constexpr int kCounterTextChars = 402;

struct FormatChars {
  char16_t acceptAll = u'_', alphaNum = u'\\', upper = u'|', signedDigit = u'~', digit = u'^';
};

FormatChars FormatCharsOf(const tagLABEL_DATA* data) {
  FormatChars f;
  if (data && data->setup) {
    const tagINIFILE_SETUPDATA& s = *data->setup;
    if (s.FORMCHAR_ACCEPTALL) f.acceptAll = s.FORMCHAR_ACCEPTALL;
    if (s.FORMCHAR_ALPHANUM) f.alphaNum = s.FORMCHAR_ALPHANUM;
    if (s.FORMCHAR_UPPERCASE) f.upper = s.FORMCHAR_UPPERCASE;
    if (s.FORMCHAR_SIGNEDDECDIGIT) f.signedDigit = s.FORMCHAR_SIGNEDDECDIGIT;
    if (s.FORMCHAR_DECDIGIT) f.digit = s.FORMCHAR_DECDIGIT;
  }
  return f;
}

// The first run of the digit character in the mask: [first, last); empty when none.
std::pair<std::size_t, std::size_t> FirstRun(const char16_t* mask, char16_t digit) {
  const std::u16string_view m(mask ? mask : u"");
  const std::size_t first = m.find(digit);
  if (first == std::u16string_view::npos) return {0, 0};
  std::size_t last = first;
  while (last < m.size() && m[last] == digit) ++last;
  return {first, last};
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

int CField::extractAutostringFromString(int* start, int* end, std::u16string& counter, const char16_t* data,
                                        const char16_t* mask) {
  counter.clear();
  const std::u16string_view d(data ? data : u"");
  if (d.empty()) return 0;
  const std::u16string_view m(mask ? mask : u"");
  auto marks = [&](std::size_t i) { return m.empty() ? ovn::IsDigitW(d[i]) : i < m.size() && m[i] == u'^'; };
  std::size_t last = d.size() - 1;
  while (!marks(last)) {
    if (last == 0) return 0;  // no counter part
    --last;
  }
  std::size_t first = last;
  while (first > 0 && marks(first - 1)) --first;
  counter.assign(d.substr(first, last - first + 1));
  if (start) *start = static_cast<int>(first);
  if (end) *end = static_cast<int>(last);
  return static_cast<int>(counter.size());
}

void CField::MergeCountFieldFormatWithNewData(std::u16string& result, const char16_t* mask,
                                              const char16_t* data) const {
  const std::u16string_view d(data ? data : u"");
  if (!mask || !*mask) {
    result.assign(d);
    return;
  }
  const FormatChars f = FormatCharsOf(labelData_);
  result.clear();
  std::size_t next = 0;
  for (const char16_t* m = mask; *m; ++m) {
    const char16_t c = *m;
    bool (*accepts)(char16_t) = nullptr;
    if (c == u'*' || c == f.acceptAll)
      accepts = [](char16_t) { return true; };
    else if (c == f.alphaNum)
      accepts = [](char16_t x) { return x < 0x80 && ovn::IsAlnumA(x); };
    else if (c == f.upper)
      accepts = [](char16_t x) { return x >= u'A' && x <= u'Z'; };
    else if (c == f.signedDigit)
      accepts = [](char16_t x) { return IsDigit(x) || x == u'+' || x == u'-'; };
    else if (c == f.digit)
      accepts = [](char16_t x) { return IsDigit(x); };
    if (!accepts) {
      result.push_back(c);
      continue;
    }
    const char16_t x = next < d.size() ? d[next] : 0;
    if (next < d.size()) ++next;
    result.push_back(x && accepts(x) ? x : u'0');
  }
}

void CField::ResetCounterData(std::u16string& data, const char16_t* mask) const {
  const auto [first, last] = FirstRun(mask, FormatCharsOf(labelData_).digit);
  for (std::size_t i = first; i < last && i < data.size(); ++i) data[i] = u'0';
}

std::u16string CField::ExtrackCounterOnlyFromData(const char16_t* data, const char16_t* mask) const {
  const auto [first, last] = FirstRun(mask, FormatCharsOf(labelData_).digit);
  const std::u16string_view d(data ? data : u"");
  if (first >= d.size()) return {};
  return std::u16string(d.substr(first, std::min(last, d.size()) - first));
}

void CField::MergeCounterOnlyInfoData(std::u16string& data, const char16_t* mask, const char16_t* counter) const {
  const auto [first, last] = FirstRun(mask, FormatCharsOf(labelData_).digit);
  const std::u16string_view c(counter ? counter : u"");
  for (std::size_t i = first, k = 0; i < last && i < data.size() && k < c.size(); ++i, ++k) data[i] = c[k];
}

int CField::CheckIfCounterShouldReset() {
  CSetupData* setup = label_ ? label_->GetSetupData() : nullptr;
  if (!setup) return 0;
  const plat::LocalTime local = plat::LocalNow();
  CTimeDate::check_leapyear(local.year);
  TIMEDATE_struc now{};
  now.year = static_cast<std::uint16_t>(local.year);
  now.month = static_cast<std::uint8_t>(local.month);
  now.day = static_cast<std::uint8_t>(local.day);
  now.hour = static_cast<std::uint8_t>(local.hour);
  now.minute = static_cast<std::uint8_t>(local.minute);
  tagINIFILE_SETUPDATA& s = setup->Data();
  if (static_cast<std::int64_t>(CTimeDate::time2min(now)) < static_cast<std::int64_t>(s.ResetTime)) return 0;
  s.ResetTime = static_cast<std::int32_t>(setup->CalcNextTimeCounterShouldReset(1));
  if (CWorkspace* ws = label_->GetWorkspace(); ws && !ws->IniFilePath().empty())
    setup->TableWriteSetupData(ws->IniFilePath().c_str(), nullptr, "NextResetCounterTime");
  return 1;
}

void CField::TellCounterAtLastValue() const {
  static const char16_t kText[] = u"the counter has reached its last value";
  if (CAppIf* app = label_ ? label_->GetAppIf() : nullptr) app->ShowFieldMessage(kText, rec_.name);
}

int CField::ReserveGlobalCounterValue(GlobalCounterReservation& reservation, const char16_t* file, int fieldIndex,
                                      const char16_t* format, CounterSteps steps, std::int64_t index,
                                      std::u16string& text) {
  if (!file) return 0;
  plat::IniFileLock lock(file, label_ ? label_->CounterLockWait() : CLabel::kCounterLockWait);
  if (!lock.Held()) return 0;
  GetGlobalFieldCounterFromIniFile(file, fieldIndex);
  const std::int64_t group = steps.group > 0 ? steps.group : 1;
  SetAutoIndex(0);
  std::u16string now(kCounterTextChars, u'\0');
  if (!GetCurrentAutoString(now.data(), kCounterTextChars)) {
    SetAutoIndex(index);
    return 0;
  }
  // the value after this one is stored before this one is sent
  SetAutoIndex(steps.setCounting ? 1 : group);
  std::u16string next(kCounterTextChars, u'\0');
  const int made = GetCurrentAutoString(next.data(), kCounterTextChars);
  SetAutoIndex(index);
  if (!made) return 0;
  now.resize(std::char_traits<char16_t>::length(now.c_str()));
  next.resize(std::char_traits<char16_t>::length(next.c_str()));
  if (!WriteGlobalCounter(file, fieldIndex, next.c_str(), format)) return 0;
  text = now;
  reservation.taken = true;
  reservation.next = next;
  return 1;
}

int CField::ReserveGlobalCounterValue(const char16_t* file, int fieldIndex, std::u16string& text) {
  const CounterFacts c = GetCounterFacts();
  if (!c.reservation) return 0;
  return ReserveGlobalCounterValue(*c.reservation, file, fieldIndex, c.format, c.steps, c.index, text);
}

void CField::TellGlobalCounterUnavailable() const {
  if (CAppIf* app = label_ ? label_->GetAppIf() : nullptr)
    app->ShowFieldMessage(u"the global counter could not be taken from the constants file", rec_.name);
}

int CField::OwnFieldIndex() const {
  if (!label_) return 0;
  for (int i = 0; CField* f = label_->GetFieldAt(i); ++i)
    if (f == this) return i;
  return 0;
}

int CField::GlobalCounterTextForLabel(GlobalCounterReservation& reservation, const char16_t* format,
                                      CounterSteps steps, std::int64_t index, char16_t* out, int capacity) {
  const std::u16string file = label_ ? label_->GlobalCounterFile() : std::u16string();
  if (file.empty()) return GetCurrentAutoString(out, capacity);
  const std::int64_t group = steps.group > 0 ? steps.group : 1;
  // a label of the group whose value was taken last shares it; any other takes its own
  const std::int64_t last = reservation.reservedFor;
  const bool sameGroup = last >= 0 && index >= last && index / group == last / group;
  if (!sameGroup) {
    std::u16string base;
    if (!ReserveGlobalCounterValue(reservation, file.c_str(), OwnFieldIndex(), format, steps, index, base)) return -1;
    reservation.reservedFor = index;
  }
  // the content holds the group's reserved value: the label moves within its group only
  SetAutoIndex(index % group);
  const int made = GetCurrentAutoString(out, capacity);
  SetAutoIndex(index);
  return made;
}

int CField::GlobalCounterTextForLabel(char16_t* out, int capacity) {
  const CounterFacts c = GetCounterFacts();
  if (!c.reservation) return 0;
  const int made = GlobalCounterTextForLabel(*c.reservation, c.format, c.steps, c.index, out, capacity);
  // a counter at its last value has said so itself
  if (made < 0 && !GetCounterFacts().wrapped) TellGlobalCounterUnavailable();
  return made > 0 ? 1 : 0;
}

bool CField::GlobalCounterInJob() {
  if (!label_ || !GetCounterFacts().global || label_->IsTestPrint()) return false;
  const tagPRINT_JOB& job = label_->Data().job;
  return job.passRunning || job.passDrawing;
}

int CField::CounterTextForDependants(char16_t* out, int capacity) {
  if (GlobalCounterInJob()) {
    // the label's own value, taken from the constants file by whichever asks first
    SetAutoIndex(GetCurrentAutofieldIndex());
    return GlobalCounterTextForLabel(out, capacity) ? 1 : -1;
  }
  const tagPRINT_JOB* job = label_ ? &label_->Data().job : nullptr;
  const bool jobRuns = job && (job->jobBusy || job->passRunning);
  // kept on disk outside a job, the stored content is the value already advanced
  if (GetCounterFacts().toDisk && !jobRuns) return 0;
  return GetCurrentAutoString(out, capacity) ? 1 : -1;
}

void CField::BeginCounterPass(std::int64_t first) {
  const CounterFacts c = GetCounterFacts();
  if (c.reservation && c.reservation->reservedFor >= first) c.reservation->reservedFor = -1;
}

bool CField::GlobalCounterStopsPrinterSerial() {
  if (!label_ || !GetCounterFacts().global || label_->IsTestPrint()) return false;
  // one value sent for the printer to count on would give it values other labels take
  label_->Data().job.serialFlags |= countingreason::GlobalCounter;
  return true;
}

std::u16string CField::GlobalCounterSection(int fieldIndex) const {
  if (!counterSection_.empty()) return counterSection_;
  if (rec_.name[0]) return std::u16string(rec_.name);
  char name[24];
  std::snprintf(name, sizeof name, "$$%d", fieldIndex + 1);
  return std::u16string(name, name + std::char_traits<char>::length(name));
}

bool CField::WriteGlobalCounter(const char16_t* file, int fieldIndex, const char16_t* content,
                                const char16_t* format) const {
  if (!file) return false;
  // no lock of its own: the label holds the file's lock around its round of the fields,
  // and a second lock of the same process on the file would wait for the first for ever.
  // Value and format go in one replace of the file.
  const std::u16string section = GlobalCounterSection(fieldIndex);
  std::vector<bool> accepted;
  return plat::WritePrivateProfileStringsW({{section, u"Value", content ? content : u""},
                                            {section, u"Format", format ? format : u""}},
                                           file, &accepted) &&
         accepted[0] && accepted[1];
}

bool CField::ReadGlobalCounter(const char16_t* file, int fieldIndex, const char16_t* format,
                               std::u16string& content) const {
  constexpr int kIniValueChars = 400;
  if (!file) return false;
  const std::u16string section = GlobalCounterSection(fieldIndex);
  char16_t value[kIniValueChars + 1] = {}, stored[kIniValueChars + 1] = {};
  plat::GetPrivateProfileStringW(section.c_str(), u"Value", u"", value, kIniValueChars + 1, file);
  plat::GetPrivateProfileStringW(section.c_str(), u"Format", u"", stored, kIniValueChars + 1, file);
  if (stored[0]) {
    const std::u16string counter = ExtrackCounterOnlyFromData(value, stored);
    MergeCounterOnlyInfoData(content, format, counter.c_str());
    return true;
  }
  if (!value[0]) return false;
  content = value;
  return true;
}

void CField::FakeFormatForPromptedCounter(char dataSource, const char16_t* format, const char16_t* text) const {
  const char16_t* name = rec_.name;
  if (dataSource != kDataOperator || !format || !format[0] || !label_ || !name[0] || !label_->IsFormatChar(name[0]))
    return;
  const char16_t second = name[1] && label_->IsFormatChar(name[1]) ? name[1] : name[0];
  const char16_t third =
      name[1] && name[2] && label_->IsFormatChar(name[1]) && label_->IsFormatChar(name[2]) ? name[2] : 0;
  std::u16string copy(format);
  copy.resize(std::max<std::size_t>(copy.size() + 1, 301), u'\0');
  CLabel::FakeNewFormatForFieldsWithVarCharInName(name[0], second, third, copy.data(), text);
}

int CField::GetNoDecimalsInString(const char16_t* text) {
  if (!text) return 0;
  const std::u16string_view t(text);
  const std::size_t at = t.find_first_of(u",.");
  if (at == std::u16string_view::npos) return 0;
  int n = 0;
  for (std::size_t i = at + 1; i < t.size(); ++i, ++n)
    if (!IsDigit(t[i])) return 0;
  return n;
}

int CField::CheckIfStringContainsFormatChar(const char16_t* text) const {
  if (!text) return 0;
  const FormatChars f = FormatCharsOf(labelData_);
  const char16_t marks[] = {f.acceptAll, f.alphaNum, f.upper, f.signedDigit, f.digit, u'\'', 0};
  return std::u16string_view(text).find_first_of(marks) != std::u16string_view::npos ? 1 : 0;
}

int CField::HostHoldsUpdates() const {
  const CAppIf* app = label_ ? label_->GetAppIf() : nullptr;
  return app && app->IsUpdateHeld() ? 1 : 0;
}

int CField::DatabaseFieldConstantDuringPrinting() const {
  if (!labelData_) return 0;
  const auto& p = labelData_->printState;
  return p.constantData || (p.printCounter != 0 && p.printCounter >= p.printLimit) ? 1 : 0;
}

int CField::GetCurrentAutofieldIndex() const {
  if (!labelData_) return 0;
  const tagPRINT_STATE& p = labelData_->printState;
  return int(CounterStepAfter(p, p.printedCount));
}
