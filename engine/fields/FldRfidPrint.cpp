// The RFID field at print time: data from other fields and database servers, the merge of
// variable data into EPC data through the outside merge module, the encoding record for
// the driver, and the printer's check before a job.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

#include "PrinterDrivers/framework/DriverRecords.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/labelif/CountingReasons.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/fields/FldRfid.h"
#include "platform/ByteOrder.h"
#include "engine/label/model/Label.h"
#include "engine/label/model/LabelData.h"
#include "engine/label/content/LabelDbValues.h"
#include "platform/text/Codepage.h"

namespace {

constexpr int kRfidPrintDbValueChars = 32766;
constexpr std::size_t kPrintValueChars = 10000;
constexpr std::size_t kRefreshValueChars = 5000;
constexpr std::size_t kEpcCapacity = 65535;
constexpr std::size_t kOtherMergeCapacity = 8000;
constexpr std::size_t kMaskChars = 300;

std::u16string RfidPrintBlockText(plat::HGLOBAL block) {
  std::u16string out;
  if (const auto* p = block ? static_cast<const char16_t*>(plat::GlobalLock(block)) : nullptr) {
    out = p;
    plat::GlobalUnlock(block);
  }
  return out;
}

}  // namespace

std::string CFldRfID::DataText(const std::u16string& content) const {
  const bool unicode = labelData_ && labelData_->file.unicodeFile;
  std::string text = unicode ? plat::Utf16ToUtf8(content) : plat::Utf16ToAnsi(content);
  if (text.size() >= rfid::kDataTextBytes) {
    std::size_t cut = rfid::kDataTextBytes - 1;
    if (unicode)
      while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
  }
  return text;
}

// the file record's bytes are copied in as they stand
static_assert(offsetof(PRNIO_RFIDENCODE, antennaCentre) == rfid::kFileAntennaOffset);
static_assert(offsetof(PRNIO_RFIDENCODE, chipCentre) == rfid::kFileChipOffset);

void CFldRfID::FillEncodeRecord(void* out, const std::string& text) const {
  auto* record = static_cast<PRNIO_RFIDENCODE*>(out);
  *record = PRNIO_RFIDENCODE{};
  std::uint8_t part[rfid::kFileRecordBytes] = {};
  rfid::WriteFileRecord(part, rf_, rec_, labelData_ && labelData_->file.unicodeFile ? plat::CP_UTF8 : plat::CP_ACP);
  std::memcpy(record, part, 60);  // up to the address word
  std::memcpy(record->options, part + 68, rfid::kFileRecordBytes - 68);
  record->boxLeft = std::int16_t(rec_.box.left);
  record->boxRight = std::int16_t(rec_.box.right);
  plat::PutLe32(record->options + rfidencode::kTagAdjust, std::uint32_t(std::int32_t(rf_.tagAdjust)));
  record->data = ToPrnWord(text.c_str());
}

int CFldRfID::EncodeRfIdField(const std::u16string& content, int left, int right) {
  if (content.empty()) return 1;
  const std::string text = DataText(content);
  PRNIO_RFIDENCODE record{};
  FillEncodeRecord(&record, text);
  record.boxLeft = std::int16_t(left);
  record.boxRight = std::int16_t(right);
  return Printer().RfidEncode(reinterpret_cast<std::intptr_t>(&record));
}

int CFldRfID::MergeIntoEpcData(std::u16string& epc, std::size_t capacity, const std::u16string& variable) {
  CWorkspace* ws = label_ ? label_->GetWorkspace() : nullptr;
  CWorkspace::TagMergeFunction merge = ws ? ws->TagMergeVariableData() : nullptr;
  if (rf_.dataFormat < 2 || !merge) return 0;
  std::u16string data(variable.substr(0, std::min(variable.size(), rfid::kEpcBytes - 1)));
  std::string buffer = plat::Utf16ToAnsi(epc);
  buffer.resize(rfid::kEpcBytes - 1);
  buffer.push_back('\0');
  rfid::MergeRecord record{};
  rfid::WritePart(record.bytes, rf_);
  record.bytes[rfid::kRecordBytes] = 0;  // the 693rd byte is not the module's
  record.epcBuffer = buffer.data();
  if (merge(&record, data.c_str()) != 0) return 0;
  buffer.back() = '\0';
  std::u16string merged = plat::AnsiToUtf16(buffer.c_str());
  if (merged.size() > capacity) merged.resize(capacity);
  epc = merged;
  return 1;
}

bool CFldRfID::NewContentFrom(const std::u16string& value, std::size_t capacity, std::u16string& out) {
  if (rf_.dataFormat < 2) {
    out = value;
    return true;
  }
  // EPC data: the stored data with the value merged in
  out = Content();
  return MergeIntoEpcData(out, capacity, value) == 1;
}

int CFldRfID::RefuseUnmergedEpc() {
  // the stored EPC in its place would give every label of the job the same tag
  if (CAppIf* app = label_ ? label_->GetAppIf() : nullptr) {
    app->ShowFieldMessage(u"the label's data could not be merged into the EPC data", rec_.name);
    app->LogEvent(logevent::kDataError, rec_.name);
  }
  return 0;
}

int CFldRfID::FetchDatabaseValue(std::size_t chars, std::u16string& text) {
  std::u16string buffer(kRfidPrintDbValueChars + 1, u'\0');
  int error = 0;
  CLabelDbValues& db = label_->DbValues();
  const int answer = db.myRequestDataFromDBserver(rf_.databaseNumber, rf_.sourceName, buffer.data(),
                                                  kRfidPrintDbValueChars, nullptr, 0, &error);
  databaseError_ = answer < 0 ? 1 : 0;
  db.DisplayDatabaseError(nullptr, rf_.databaseNumber, answer < 0 ? answer : 0, rf_.sourceName);
  text = answer > 0 ? std::u16string(buffer.c_str()) : std::u16string();
  if (text.size() > chars - 1) text.resize(chars - 1);
  return answer;
}

int CFldRfID::GetRFIDDatabaseData() {
  if (!label_) return 1;
  std::u16string text;
  // a database error fails the label: its tag would otherwise go out without data
  if (FetchDatabaseValue(kPrintValueChars, text) < 0) return 0;
  std::u16string content;
  if (!text.empty() && !NewContentFrom(text, kEpcCapacity, content)) return RefuseUnmergedEpc();
  SetContent(content);
  return 1;
}

int CFldRfID::RefreshField(HDC) {
  if (CAppIf* app = label_ ? label_->GetAppIf() : nullptr) app->Send(appif::kAskBeforeRedraw, nullptr);
  if (rf_.dataType != kDataDatabase || !label_) return 1;
  std::u16string text;
  if (FetchDatabaseValue(kRefreshValueChars, text) < 0 || text.empty()) return 0;
  std::u16string content;
  if (!NewContentFrom(text, kEpcCapacity, content)) return 0;  // the view keeps the stored data
  SetContent(content);
  rf_.contentLength = std::uint16_t(std::min<std::size_t>(text.size(), 0xFFFF));
  return 1;
}

int CFldRfID::GetRFIDDataFromOtherFields(const char16_t* names) {
  plat::HGLOBAL mixed = GetMultiLineContentFromOtherFields(names);
  const std::u16string text = RfidPrintBlockText(mixed);
  if (mixed) plat::GlobalFree(mixed);
  std::u16string content;
  if (rf_.dataFormat >= 2 && !text.empty()) {
    if (!NewContentFrom(text, kOtherMergeCapacity, content)) return RefuseUnmergedEpc();
  } else {
    content = text;
  }
  SetContent(content);
  rf_.contentLength = std::uint16_t(std::min<std::size_t>(content.size(), 0xFFFF));
  return 1;
}

int CFldRfID::FetchTagData() {
  if (rf_.dataType == kDataDatabase) return GetRFIDDatabaseData();
  if (rf_.dataType == kDataOtherFields) return GetRFIDDataFromOtherFields(rf_.sourceName);
  return 1;
}

int CFldRfID::PrepareTagData() {
  preparedForLabel_ = false;
  if (rec_.printDisabled) return 1;
  if (!FetchTagData()) return 0;
  preparedForLabel_ = true;
  return 1;
}

int CFldRfID::Print(HDC, RECT*, int) {
  if (rec_.printDisabled) return 1;
  // the job fetched and merged the label's data before the label's first field
  if (!std::exchange(preparedForLabel_, false) && !FetchTagData()) return 0;
  return EncodeRfIdField(Content(), rec_.box.left, rec_.box.right) ? 1 : 0;
}

void CFldRfID::RefreshDataFromOtherFields(int) {
  if (rf_.dataType != kDataOtherFields || !label_) return;
  // in a print pass the label's data is fetched and merged once, before the label is sent
  if (label_->Data().job.passRunning) return;
  plat::HGLOBAL mixed = GetMultiLineContentFromOtherFields(rf_.sourceName);
  if (!mixed) return;
  const std::u16string source = RfidPrintBlockText(mixed);
  plat::GlobalFree(mixed);
  const std::u16string old = Content();
  std::u16string fresh = old;
  if (!old.empty() && rf_.dataFormat >= 2) {
    // EPC data the source cannot be merged into stays as stored: the raw source text in
    // its place would lose the EPC every later merge starts from
    if (!MergeIntoEpcData(fresh, kOtherMergeCapacity, source)) fresh = old;
  } else {
    char16_t content[kMaskChars + 1] = {};
    std::copy_n(old.begin(), std::min(old.size(), kMaskChars), content);
    const std::u16string mask(std::min(source.size(), kMaskChars), u'*');
    MakeContentFromOther(content, mask.c_str(), source.c_str(), 0);
    fresh = content;
  }
  if (fresh != old) label_->SetLabelModified(1);
  SetContent(fresh);
}

void CFldRfID::UpdateFieldFromOtherFieldData(int, const char16_t* changedName, const char16_t*, int, char16_t*) {
  if (rf_.dataType == kDataOtherFields && changedName && ReferenceNamesField(rf_.sourceName, changedName))
    RefreshDataFromOtherFields(0);
}

int CFldRfID::pCheckSerial(tagLABEL_NEW*, int) {
  if (!label_) return 1;
  tagPRINT_JOB& job = label_->Data().job;
  // EPC data that takes variable data needs the merge module: without it every label of
  // the job would carry the stored EPC.
  const bool variable = rf_.dataType == kDataDatabase || rf_.dataType == kDataDatabase2 ||
                        rf_.dataType == kDataOtherFields;
  CWorkspace* ws = label_->GetWorkspace();
  if (rf_.dataFormat >= 2 && variable && !(ws && ws->TagMergeVariableData())) {
    job.serialFlags |= countingreason::BitmapsDestroyAutoOperation;
    return RefuseUnmergedEpc();
  }
  const bool database = rf_.dataType == kDataDatabase;
  const bool changing = !DatabaseFieldConstantDuringPrinting();
  int answer = 1;
  if (database && rf_.databaseNumber == 0) {
    if (changing) {
      job.serialFlags |= countingreason::DatabaseField;
      answer = 0;
    }
    if (std::u16string_view(rec_.name) != CLabelDbValues::kFakeColumn) job.jobPerLabel = 1;
  }
  if (Printer().RfidSupport()) return answer;
  if (database && changing) job.realDbBitmap1 = 1;
  if (Printer().BitmapsStopCounting()) {
    job.serialFlags |= countingreason::BitmapsDestroyAutoOperation;
    answer = 0;
  }
  return answer;
}
