// The MaxiCode field's record, copies, clipboard object and data sources.
#include "engine/barcodefields/FldMaxiCode.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/util/FixedText.h"
#include "engine/label/barcode/SymbolModules.h"
#include "engine/label/content/LabelDbValues.h"
#include "engine/label/content/TestDataScope.h"
#include "engine/label/files/FieldClip.h"
#include "engine/label/model/FieldFactory.h"
#include "engine/label/model/Label.h"
#include "engine/label/model/LabelMembers.h"
#include "engine/label/model/SdkCommon.h"
#include "platform/ByteOrder.h"
#include "platform/text/Codepage.h"
#include "platform/memory/GlobalMem.h"
#include "platform/memory/GlobalText.h"

using fixedtext::Store;
using fixedtext::View;

namespace {

constexpr int kDataChars = 2000;
constexpr int kPartChars = 100;
constexpr std::size_t kMaxiCodeNameOut = 300;

// The record on the clipboard, member by member, then the spare and print-as-bitmap bytes.
std::vector<std::uint8_t> ClipRecord(const tagLABEL_MAXICODE& m) {
  std::vector<std::uint8_t> out;
  auto u8 = [&](std::uint8_t v) { out.push_back(v); };
  auto u16 = [&](std::uint16_t v) {
    u8(std::uint8_t(v));
    u8(std::uint8_t(v >> 8));
  };
  u8(m.fieldFlags);
  u8(m.symbolFlags);
  u16(m.contentSize);
  for (std::uint8_t s : m.sources) u8(s);
  for (const auto& name : m.sourceNames)
    for (char16_t c : name) u16(c);
  u8(m.postalFlag);
  u8(m.symbolNumber);
  u8(m.symbolCount);
  u8(m.mode);
  for (char16_t c : m.postcode) u16(c);
  u16(m.country);
  u16(m.serviceClass);
  u8(m.spare);
  u8(m.printAsBitmap);
  return out;
}

bool ReadClipRecord(const std::uint8_t* p, std::size_t n, tagLABEL_MAXICODE& m) {
  if (n < ClipRecord(tagLABEL_MAXICODE{}).size()) return false;
  std::size_t at = 0;
  auto u8 = [&] { return p[at++]; };
  auto u16 = [&] {
    const std::uint16_t v = plat::Le16(p + at);
    at += 2;
    return v;
  };
  m.fieldFlags = u8();
  m.symbolFlags = u8();
  m.contentSize = u16();
  for (std::uint8_t& s : m.sources) s = u8();
  for (auto& name : m.sourceNames) {
    for (char16_t& c : name) c = char16_t(u16());
    name[kMaxiNameChars - 1] = 0;
  }
  m.postalFlag = u8();
  m.symbolNumber = u8();
  m.symbolCount = u8();
  m.mode = u8();
  for (char16_t& c : m.postcode) c = char16_t(u16());
  m.postcode[kMaxiPostcodeChars - 1] = 0;
  m.country = u16();
  m.serviceClass = u16();
  m.spare = u8();
  m.printAsBitmap = u8();
  return true;
}

}  // namespace

CFldMaxiCode::CFldMaxiCode(CLabel* label) : CFieldCopies(label) {
  rec_.valid = 1;
  rec_.fieldType = kFieldMaxiCode;
  SetDefaultFieldSize();
  rec_.box = RECT{0, 0, rec_.box.right - rec_.box.left, rec_.box.bottom - rec_.box.top};
}

CFldMaxiCode::~CFldMaxiCode() { MultiLineDeleteObject(); }

void CFldMaxiCode::SetDefaultFieldSize() {
  LONG side = 200;
  if (label_) side = std::min<LONG>({200, label_->Record().width / 4, label_->Record().height / 4});
  rec_.box.right = rec_.box.left + side;
  rec_.box.bottom = rec_.box.top + side;
}

std::u16string CFldMaxiCode::Content() const { return plat::TextFromGlobal(rec_.dataObject); }

int CFldMaxiCode::SetContent(std::u16string_view text) {
  if (text.empty()) {
    MultiLineDeleteObject();
    mx_.contentSize = 0;
    return 1;
  }
  plat::HGLOBAL block = plat::GlobalFromText(text);
  if (!block) return 0;
  MultiLineDeleteObject();
  rec_.dataObject = block;
  mx_.contentSize = std::uint16_t(std::min<std::size_t>((text.size() + 1) * 2, 0xFFFF));
  return 1;
}

void CFldMaxiCode::SetCountry(int code) {
  mx_.country = std::uint16_t(std::clamp(code, 0, 0xFFFF));
  char text[16];
  std::snprintf(text, sizeof text, "%03d", code);
  if (const tagPOSTCOUNTRYTABLE* row = CMaxiCode::GetCountryTableEntry(text)) mx_.mode = row->mode1;
}

void CFldMaxiCode::AddGeneralIntoEditField(int, CField*) {
  MultiLineDeleteObject();
  mx_ = tagLABEL_MAXICODE{};
  rec_.rotation = 0;
}

// --- Flags and sources ---

void CFldMaxiCode::SetInverseBar(int inverse) {
  const bool on = inverse && mx_.printAsBitmap;
  mx_.symbolFlags = std::uint8_t(on ? mx_.symbolFlags | kMaxiInverse : mx_.symbolFlags & ~kMaxiInverse);
}

void CFldMaxiCode::SetMirrorField(int mirror, int) {
  const bool on = mirror && mx_.printAsBitmap;
  mx_.symbolFlags = std::uint8_t(on ? mx_.symbolFlags | kMaxiMirror : mx_.symbolFlags & ~kMaxiMirror);
}

int CFldMaxiCode::IsMaxiCodeDbConnection(std::uint8_t code) {
  return code > kMaxiDatabase ? code - kMaxiDatabase : 0;
}

int CFldMaxiCode::GetFieldListBitmapNoForDataType() {
  bool other = false, fixedMark = false;
  for (std::uint8_t s : mx_.sources) {
    if (IsMaxiCodeDbConnection(s)) return 3;
    fixedMark |= s == kMaxiDatabase;
    other |= s == kMaxiFromOther;
  }
  return fixedMark ? 2 : other ? 1 : 0;
}

char CFldMaxiCode::GetFieldDataType() {
  switch (GetFieldListBitmapNoForDataType()) {
    case 2: return kDataOtherFields;
    case 3: return kDataDatabase;
    case 4: return kDataDatabase2;
    default: return kDataFixed;
  }
}

int CFldMaxiCode::FldDatabaseType() {
  for (std::uint8_t s : mx_.sources)
    if (const int n = IsMaxiCodeDbConnection(s)) return n;
  return 0;
}

BYTE CFldMaxiCode::GetDatabaseNumber() {
  const int n = FldDatabaseType();
  return n ? BYTE(n) : 255;
}

void CFldMaxiCode::SetDatabaseNumber(BYTE number) { mx_.sources[kMaxiData] = std::uint8_t(kMaxiDatabase + number); }

int CFldMaxiCode::CheckIfDBflagSetForField() { return FldDatabaseType() != 0; }

int CFldMaxiCode::GetDatabaseFieldName(char16_t* name) {
  std::u16string joined;
  for (int part = 0; part < kMaxiParts; ++part) {
    if (!IsMaxiCodeDbConnection(mx_.sources[part])) continue;
    if (!joined.empty()) joined += u',';
    joined += View(mx_.sourceNames[part]);
  }
  if (name) fixedtext::CopyOut(name, joined, kMaxiCodeNameOut);
  return joined.empty() ? 0 : 1;
}

int CFldMaxiCode::HasVariableBitmap() { return mx_.printAsBitmap && FldDatabaseType() ? 1 : 0; }

void CFldMaxiCode::SetFieldToFixedData() { std::fill(std::begin(mx_.sources), std::end(mx_.sources), kMaxiFixed); }

const char16_t* CFldMaxiCode::GetFieldContent() {
  return rec_.dataObject ? static_cast<const char16_t*>(plat::GlobalLock(rec_.dataObject)) : u"";
}

int CFldMaxiCode::PokeFieldWithNewData(const char16_t* text) {
  if (!SetContent(text ? std::u16string_view(text) : std::u16string_view())) return 0;
  UpdateFieldSize();
  return 1;
}

int CFldMaxiCode::SetFieldContent(const char16_t* content, const char16_t*) {
  // as a linear barcode's: the data only, the box stays where the client put it
  return !content || SetContent(std::u16string_view(content)) ? 1 : 0;
}

plat::HGLOBAL CFldMaxiCode::AddDataToField(BYTE dataSource, BYTE database, const char16_t* content,
                                           const char16_t* name) {
  // as the Data Matrix field takes them: the data first, then the source's name
  std::fill(std::begin(mx_.sources), std::end(mx_.sources), kMaxiFixed);
  if (dataSource == kDataDatabase || dataSource == kDataDatabase2) {
    const int connection = dataSource == kDataDatabase2 ? 2 : database == 2 ? 2 : 1;
    mx_.sources[kMaxiData] = std::uint8_t(kMaxiDatabase + connection);
    if (name) fixedtext::Store(mx_.sourceNames[kMaxiData], name);
  } else if (dataSource == kDataOtherFields && name) {
    mx_.sources[kMaxiData] = kMaxiFromOther;
    fixedtext::Store(mx_.sourceNames[kMaxiData], name);
  }
  PokeFieldWithNewData(content ? content : u"");
  return nullptr;  // the content lives in the field's own block
}

int CFldMaxiCode::PatchFieldWithData(const char16_t* text) {
  if (!label_ || !text) return 0;
  // for one refresh the data part reads the column whose value is the test text; the
  // postal parts keep their stored values
  CTestDataScope scope(*label_, text);
  scope.ReadFakeColumn(rec_.name);
  scope.ReadFakeColumn(mx_.sourceNames[kMaxiData]);
  scope.Keep(mx_.sources);
  std::fill(std::begin(mx_.sources), std::end(mx_.sources), kMaxiFixed);
  mx_.sources[kMaxiData] = std::uint8_t(kMaxiDatabase + 1);
  scope.Keep(mx_.fieldFlags) |= kMaxiTestData;
  label_->RefreshLabel(-1);
  return 1;
}

void CFldMaxiCode::GetSDKcommonValues(tagSDK_COMMON* record) {
  if (!record) return;
  *record = tagSDK_COMMON{};
  // the data part is the field's content: its source speaks for the field
  const std::uint8_t source = mx_.sources[kMaxiData];
  const int connection = IsMaxiCodeDbConnection(source);
  record->dataType = connection ? kDataDatabase : source == kMaxiFromOther ? kDataOtherFields : kDataFixed;
  fixedtext::CopyOut(record->name, View(rec_.name), tagSDK_COMMON::kNameChars);
  fixedtext::CopyOut(record->content, Content(), tagSDK_COMMON::kContentChars);
  if (connection) {
    fixedtext::CopyOut(record->column, View(mx_.sourceNames[kMaxiData]), tagSDK_COMMON::kColumnChars);
    record->secondDatabase = connection > 1 ? 1 : 0;
  }
}

int CFldMaxiCode::GetLongFieldData(plat::HGLOBAL* handle) {
  if (!handle) return 0;
  const std::string text = DriverSymbolText();
  *handle = plat::GlobalFromBytes(text.c_str(), text.size() + 1);
  return *handle ? int(text.size()) : 0;
}

int CFldMaxiCode::CheckIfFieldDataChangesDuringPrint() {
  for (std::uint8_t s : mx_.sources) {
    if (s == kMaxiFromOther) return 1;
    if (IsMaxiCodeDbConnection(s) && !DatabaseFieldConstantDuringPrinting()) return 1;
  }
  return 0;
}

int CFldMaxiCode::GetFieldVariableNameAndType(char16_t*, int, int*) { return 0; }

// --- Copies and the clipboard ---

int CFldMaxiCode::CloneContentFrom(CFldMaxiCode& original) {
  SetContent(original.Content());
  return 1;
}

int CFldMaxiCode::CopyContentFrom(CFldMaxiCode& other) {
  ModifyFrom(other);
  return SetContent(other.Content());
}

plat::HGLOBAL CFldMaxiCode::FieldMakeClipFieldData(long* size, plat::HGLOBAL block) {
  const std::vector<std::uint8_t> bytes = ClipRecord(mx_);
  return fieldclip::AppendTypePart(
      block, bytes.size(), [&](std::uint8_t* part) { std::memcpy(part, bytes.data(), bytes.size()); }, size);
}

void CFldMaxiCode::PasteField(const tagCLIP_FIELD* record) {
  if (!record) return;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(record);
  const std::uint32_t longLength = plat::Le32(bytes + 4);
  const std::uint32_t typeLength = plat::Le32(bytes + 8);
  tagLABEL_MAXICODE m{};
  if (!ReadClipRecord(bytes + fieldclip::kFixedBytes + longLength, typeLength, m)) return;
  std::u16string content;
  const std::uint8_t* text = bytes + fieldclip::kFixedBytes;
  for (std::uint32_t i = 0; i + 1 < longLength; i += 2) {
    const char16_t c = char16_t(plat::Le16(text + i));
    if (!c) break;
    content.push_back(c);
  }
  if (!SetContent(content)) {
    if (CAppIf* app = label_ ? label_->GetAppIf() : nullptr) app->ShowFieldMessage(u"paste maxicode:galloc", nullptr);
    return;
  }
  tagFIELD common = rec_;
  fieldclip::ReadRecord(common, bytes + fieldclip::kHeadBytes);
  const std::uint16_t size = mx_.contentSize;
  mx_ = m;
  mx_.contentSize = size;
  rec_ = common;
  ClearFieldNameIfAlreadyExists(rec_.name);
}

// --- Data sources ---

std::u16string CFldMaxiCode::PartValue(int part) const {
  switch (part) {
    case kMaxiPostcode: return std::u16string(View(mx_.postcode));
    case kMaxiCountry: return plat::Utf8ToUtf16(std::to_string(mx_.country));
    case kMaxiClass: return plat::Utf8ToUtf16(std::to_string(mx_.serviceClass));
    default: return Content();
  }
}

void CFldMaxiCode::SetPartValue(int part, std::u16string_view value) {
  const int number = std::atoi(plat::Utf16ToUtf8(value).c_str());
  switch (part) {
    case kMaxiPostcode: Store(mx_.postcode, value); break;
    case kMaxiCountry: mx_.country = std::uint16_t(std::clamp(number, 0, 0xFFFF)); break;
    case kMaxiClass: mx_.serviceClass = std::uint16_t(std::clamp(number, 0, 0xFFFF)); break;
    default: SetContent(value); break;
  }
}

int CFldMaxiCode::GetMaxiCodeDatabaseData(bool print, RECT* rect) {
  if (!label_) return 0;
  if (CAppIf* app = label_->GetAppIf()) app->Send(appif::kAskBeforeRedraw, nullptr);
  CLabelDbValues& db = label_->DbValues();
  for (int part = 0; part < kMaxiParts; ++part) {
    const int connection = IsMaxiCodeDbConnection(mx_.sources[part]);
    if (!connection) continue;
    const int capacity = part == kMaxiData ? kDataChars : part == kMaxiPostcode ? kMaxiPostcodeChars - 1 : kPartChars;
    std::u16string buffer(std::size_t(capacity) + 1, u'\0');
    int error = 0;
    const int answer = db.myRequestDataFromDBserver(connection, mx_.sourceNames[part], buffer.data(), capacity + 1,
                                                    nullptr, 0, &error);
    if (answer < 0) {
      databaseError_ = 1;
      db.DisplayDatabaseError(nullptr, connection, answer, mx_.sourceNames[part]);
      return 0;
    }
    const std::u16string value = answer == 0 ? std::u16string() : std::u16string(buffer.c_str());
    if (print && !value.empty() && !IsFieldDisabled()) {
      std::intptr_t* block = label_->Data().job.counterSettings;
      std::fill(block, block + 3, 0);
      label_->Printer().CounterRecord(reinterpret_cast<std::intptr_t>(block));
    }
    if (part == kMaxiCountry)
      SetCountry(std::atoi(plat::Utf16ToUtf8(value).c_str()));
    else
      SetPartValue(part, value);
  }
  databaseError_ = 0;
  UpdateFieldSize();
  if (rect) *rect = PrintRect();
  return 1;
}

int CFldMaxiCode::RefreshField(HDC) {
  if (FldDatabaseType()) return GetMaxiCodeDatabaseData(false, nullptr);
  RefreshDataFromOtherFields(1);
  return 1;
}

void CFldMaxiCode::RefreshDataFromOtherFields(int) {
  if (std::none_of(std::begin(mx_.sources), std::end(mx_.sources), [](std::uint8_t s) { return s == kMaxiFromOther; }))
    return;
  for (int part = 0; part < kMaxiParts; ++part) {
    if (mx_.sources[part] != kMaxiFromOther) continue;
    plat::GlobalHolder block(GetMultiLineContentFromOtherFields(mx_.sourceNames[part]));
    const std::u16string value = plat::TextFromGlobal(block.get());
    if (part == kMaxiCountry)
      SetCountry(std::atoi(plat::Utf16ToUtf8(value).c_str()));
    else
      SetPartValue(part, value);
  }
  UpdateFieldSize();
}

void RegisterMaxiCodeField() {
  RegisterFieldType(kFieldMaxiCode, [](CLabel* label) -> CField* { return new CFldMaxiCode(label); },
                    CFldMaxiCode::PropertyTable());
}
