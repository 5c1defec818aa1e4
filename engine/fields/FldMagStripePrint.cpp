// The magnetic-stripe field at print time: the tracks' data from other fields and database
// servers, the filtering to the track character sets, the encoding record for the driver,
// and the printer's check before a job.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "PrinterDrivers/framework/DriverRecords.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/labelif/CountingReasons.h"
#include "engine/fields/FldMagStripe.h"
#include "engine/label/content/Depend.h"
#include "engine/label/model/Label.h"
#include "engine/label/model/LabelData.h"
#include "engine/label/content/LabelDbValues.h"
#include "platform/text/Codepage.h"

using magstripe::kTracks;

namespace {

constexpr int kOtherChars = 400;
constexpr std::size_t kMagStripePrintNameChars = 100;
constexpr std::size_t kWorkBytes = 199;
constexpr int kMagStripePrintDbValueChars = 32766;
constexpr std::size_t kMixChars = 398;

std::u16string Cut(const char16_t* text, std::size_t chars) {
  std::u16string s(text);
  if (s.size() > chars) s.resize(chars);
  return s;
}

std::u16string BlockText(plat::HGLOBAL block, std::size_t chars) {
  std::u16string out;
  if (const auto* p = block ? static_cast<const char16_t*>(plat::GlobalLock(block)) : nullptr) {
    out = p;
    plat::GlobalUnlock(block);
  }
  if (out.size() > chars) out.resize(chars);
  return out;
}

}  // namespace

int CFldMagStripe::GetMagStripeDatabaseData() {
  if (CAppIf* app = label_ ? label_->GetAppIf() : nullptr) app->Send(appif::kAskBeforeRedraw, nullptr);
  if (!label_) return 1;
  bool asked = false;
  bool anyText = false;
  for (int t = 0; t < kTracks; ++t) {
    const std::uint8_t s = mag_.source[t];
    if (!mag_.enabled[t] || (s & magstripe::kCopiedDatabase) || s == magstripe::kSourceFixed) continue;
    std::u16string work = u" ";
    const std::u16string name = Cut(mag_.sourceName[t], kMagStripePrintNameChars);
    if (s == magstripe::kSourceOther) {
      // quoted constants, field names and formulas (field type 16's rules)
      std::u16string buffer(kOtherChars + 1, u'\0');
      int automatic = 0, concatenated = 0;
      const int index = label_->Depend().SearchForOtherFieldName(name.c_str());
      if (!CopyOtherFields(kFieldMagStripe, buffer.data(), kOtherChars, name.c_str(), &automatic, &concatenated,
                           index) &&
          !buffer[0])
        continue;
      work = buffer.c_str();
    } else {
      asked = true;
      std::u16string buffer(kMagStripePrintDbValueChars + 1, u'\0');
      int error = 0;
      CLabelDbValues& db = label_->DbValues();
      const int answer =
          db.myRequestDataFromDBserver(s, name.c_str(), buffer.data(), kMagStripePrintDbValueChars, nullptr, 0, &error);
      databaseError_ = answer < 0 ? 1 : 0;
      work = answer > 0 ? std::u16string(buffer.c_str()) : std::u16string();
      if (!work.empty()) {
        tagPRINT_JOB& job = label_->Data().job;
        std::fill(job.counterSettings, job.counterSettings + 3, 0);
        if (!rec_.printDisabled) Printer().CounterRecord(reinterpret_cast<std::intptr_t>(job.counterSettings));
      }
      db.DisplayDatabaseError(nullptr, s, answer < 0 ? answer : 0, name.c_str());
      if (answer < 0) return 0;
    }
    std::string narrow = plat::Utf16ToAnsi(work);
    if (narrow.size() > kWorkBytes) narrow.resize(kWorkBytes);
    if (!narrow.empty()) {
      anyText = true;
      magstripe::MergeTrackText(&rec_.dataObject, narrow, t);
    }
  }
  if (asked && !anyText) FreeContent();
  return 1;
}

int CFldMagStripe::EncodeMagStripeField(plat::HGLOBAL block) {
  if (!block) return 0;
  std::string texts[kTracks];
  for (int t = 0; t < kTracks; ++t) {
    if (!mag_.enabled[t]) continue;
    std::string text = magstripe::TrackText(block, t);
    if (t == 0 && !mag_.hex[t]) {
      // upper case is what the stripe holds; the stored text becomes it too
      std::transform(text.begin(), text.end(), text.begin(),
                     [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
      magstripe::MergeTrackText(&block, text, t);
    }
    texts[t] = magstripe::FilterTrack(t, text, mag_.hex[t] != 0);
    if (texts[t].size() >= magstripe::kDriverTextBytes) texts[t].resize(magstripe::kDriverTextBytes - 1);
  }
  PRNIO_MAGSTRIPE record{};
  record.flags = mag_.flags;
  record.word[0] = std::uint8_t(mag_.word & 0xFF);
  record.word[1] = std::uint8_t(mag_.word >> 8);
  record.flags2 = mag_.flags2;
  for (int t = 0; t < kTracks; ++t) {
    record.enabled[t] = mag_.enabled[t];
    record.source[t] = mag_.source[t];
    record.isoFormat[t] = mag_.iso[t];
    record.hexFormat[t] = mag_.hex[t];
    record.track[t] = ToPrnWord(texts[t].c_str());
  }
  return Printer().MagStripeEncode(reinterpret_cast<std::intptr_t>(&record));
}

int CFldMagStripe::Print(HDC, RECT*, int) {
  if (!GetMagStripeDatabaseData()) return 0;
  EncodeMagStripeField(rec_.dataObject);
  return 1;
}

int CFldMagStripe::RefreshField(HDC) { return GetMagStripeDatabaseData(); }

int CFldMagStripe::pCheckSerial(tagLABEL_NEW*, int) {
  if (!label_) return 1;
  tagPRINT_JOB& job = label_->Data().job;
  const bool linked = AnyDbConnection();
  const bool changing = !DatabaseFieldConstantDuringPrinting();
  int answer = 1;
  if (linked) {
    if (changing) {
      job.serialFlags |= countingreason::DatabaseField;
      answer = 0;
    }
    if (std::u16string_view(rec_.name) != CLabelDbValues::kFakeColumn) job.jobPerLabel = 1;
  }
  if (Printer().MagStripeSupport()) return answer;
  if (linked && changing) job.realDbBitmap1 = 1;
  if (Printer().BitmapsStopCounting()) {
    job.serialFlags |= countingreason::BitmapsDestroyAutoOperation;
    answer = 0;
  }
  return answer;
}

void CFldMagStripe::RefreshTrackFromOthers(int t) {
  const std::u16string reference = ExtractOtherFieldName(mag_.sourceName[t]);
  plat::HGLOBAL mixed = GetMultiLineContentFromOtherFields(reference.c_str());
  if (!mixed) return;
  const std::u16string source = BlockText(mixed, kMixChars);
  plat::GlobalFree(mixed);
  const std::u16string old = plat::AnsiToUtf16(TrackText(t));
  char16_t content[301] = {};
  std::copy_n(old.begin(), std::min<std::size_t>(old.size(), 300), content);
  const std::u16string mask(source.size(), u'*');
  MakeContentFromOther(content, mask.c_str(), source.c_str(), 0);
  if (old != content) label_->SetLabelModified(1);
  MergeTrackDataIntoObject(content, t);
}

void CFldMagStripe::RefreshDataFromOtherFields(int) {
  if (!label_) return;
  for (int t = 0; t < kTracks; ++t)
    if (mag_.source[t] == magstripe::kSourceOther) RefreshTrackFromOthers(t);
}

void CFldMagStripe::UpdateFieldFromOtherFieldData(int, const char16_t* changedName, const char16_t*, int, char16_t*) {
  if (!label_ || !changedName) return;
  for (int t = 0; t < kTracks; ++t)
    if (mag_.source[t] == magstripe::kSourceOther && ReferenceNamesField(mag_.sourceName[t], changedName))
      RefreshTrackFromOthers(t);
}
