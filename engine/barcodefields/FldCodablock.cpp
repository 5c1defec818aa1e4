#include "engine/label/model/FieldNaming.h"
#include "engine/barcodefields/FldCodablock.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/core/language/EngineTextIds.h"
#include "engine/core/util/FixedText.h"
#include "engine/label/barcode/Hibc.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/language/Language.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/content/MultiLineSetUp.h"
#include "engine/label/files/FieldClip.h"
#include "engine/label/model/FieldFactory.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"
#include "engine/label/model/SdkCommon.h"
#include "platform/memory/GlobalText.h"

using fixedtext::CopyOut;
using fixedtext::Store;
using fixedtext::View;

namespace {

constexpr int kCopyToOtherChars = 299;
constexpr std::size_t kRememberChars = 300;

}  // namespace

// Every call registers: a later registration for the same number must not make this one a silent no-op.
void RegisterCodablockFieldType() {
  RegisterFieldType(kFieldCodablock, [](CLabel* label) -> CField* { return new CFldCodablock(label); }, CFldCodablock::PropertyTable());
}

CFldCodablock::CFldCodablock(CLabel* label) : CFieldClipContent(label) {
  rec_.valid = 1;
  rec_.fieldType = kFieldCodablock;
  cb_.dataSource = kDataFixed;
  const int width = label ? label->Record().width : 0;
  const int height = label ? label->Record().height : 0;
  const LONG side = std::min<LONG>(std::min(width / 4, 200), height / 4);
  rec_.box = RECT{0, 0, side, side};
}

CFldCodablock::~CFldCodablock() { MultiLineDeleteObject(); }

void CFldCodablock::AddGeneralIntoEditField(int, CField*) {
  cb_.moduleWidth = 4;
  cb_.rowHeight = 40;
  cb_.printAsBitmap = Printer().NativeCodablock() ? 0 : 1;
  cb_.structured = 0;
  cb_.reserved = 0;
  cb_.columns = 10;
  cb_.ignoreLineBreaks = 1;
  cb_.separator = 5;
  cb_.gs1 = 0;
  cb_.flags |= kCbDbDataIsText;
}

std::u16string CFldCodablock::Content() const { return plat::TextFromGlobal(rec_.dataObject); }

void CFldCodablock::SetContent(std::u16string_view text) {
  MultiLineDeleteObject();
  if (!text.empty()) rec_.dataObject = plat::GlobalFromText(text);
}

const char16_t* CFldCodablock::GetFieldContent() {
  if (!rec_.dataObject || !plat::GlobalIsLive(rec_.dataObject)) return u"";
  const auto* p = static_cast<const char16_t*>(plat::GlobalLock(rec_.dataObject));
  plat::GlobalUnlock(rec_.dataObject);
  return p ? p : u"";
}

void CFldCodablock::CopyKindMembers(const CFldCodablock& other) {
  cb_ = other.cb_;
  hibc_ = other.hibc_;
}

// --- Names and kinds ---

int CFldCodablock::GetFieldListBitmapNoForDataType() {
  switch (cb_.dataSource) {
    case kDataOtherFields:
      return 1;
    case kDataDatabase:
    case kDataDatabase2:
      return cb_.databaseNumber ? 3 : 2;
    default:
      return 0;
  }
}

int CFldCodablock::HasVariableBitmap() {
  if (cb_.dataSource == kDataDatabase) return cb_.printAsBitmap ? 1 : 0;
  if (cb_.dataSource == kDataOtherFields && label_) {
    int index = -1, automatic = 0, concatenated = 0;
    label_->bCheckIfOtherFieldsAreAuto(this, cb_.sourceNames, &index, &automatic, &concatenated, nullptr);
    return automatic ? 1 : 0;
  }
  return 0;
}

void CFldCodablock::SetInverseBar(int inverse) {
  const bool on = inverse && cb_.printAsBitmap;
  cb_.displayFlags = std::uint8_t(on ? (cb_.displayFlags | kCbInverse) : (cb_.displayFlags & ~kCbInverse));
}

// --- Content and data sources ---

void CFldCodablock::GetFieldContentAndFormat(char16_t* content, char16_t* format, int) {
  CopyOut(content, Content(), 301);
  CopyOut(format, u"", 1);
}

int CFldCodablock::PokeFieldWithNewData(const char16_t* text) {
  SetContent(text ? std::u16string_view(text) : std::u16string_view());
  return 1;
}

int CFldCodablock::SetFieldContent(const char16_t* content, const char16_t*) {
  return content ? PokeFieldWithNewData(content) : 1;
}

int CFldCodablock::GetFieldOtherFieldName(char16_t* text) {
  CopyOut(text, View(cb_.sourceNames), kCbSourceNameChars + 1);
  return 1;
}

int CFldCodablock::SetDatabaseFieldName(const char16_t* name) {
  if (!name) return 0;
  Store(cb_.dbFieldName, name);
  return 1;
}

int CFldCodablock::GetDatabaseFieldName(char16_t* name) {
  const bool database = cb_.dataSource == kDataDatabase;
  CopyOut(name, database ? View(cb_.dbFieldName) : u"", kCbDbNameChars + 1);
  return database ? 1 : 0;
}

int CFldCodablock::GetLongFieldData(plat::HGLOBAL* handle) {
  if (!handle) return 0;
  *handle = CopyOfBlock(rec_.dataObject);
  return *handle ? 1 : 0;
}

int CFldCodablock::GetFieldVariableNameAndType(char16_t* name, int capacity, int* type) {
  if (cb_.dataSource != kDataVariable || !cb_.sourceNames[0]) {
    CopyOut(name, u"", std::size_t(std::max(capacity, 1)));
    return 0;
  }
  std::u16string typeName, variable;
  int global = 0;
  if (!GetVariableNameAndType(typeName, variable, cb_.sourceNames, &global)) return 0;
  CopyOut(name, variable, std::size_t(std::max(capacity, 1)));
  if (type) *type = global;
  return 1;
}

void CFldCodablock::GetSDKcommonValues(tagSDK_COMMON* record) {
  if (!record) return;
  *record = tagSDK_COMMON{};
  record->dataType = cb_.dataSource;
  CopyOut(record->name, View(rec_.name), tagSDK_COMMON::kNameChars);
  if (cb_.dataSource == kDataDatabase) {
    record->secondDatabase = cb_.databaseNumber > 1 ? 1 : 0;
    CopyOut(record->column, View(cb_.dbFieldName), tagSDK_COMMON::kColumnChars);
  }
  CopyOut(record->content, Content(), tagSDK_COMMON::kContentChars);
}

void CFldCodablock::GetDBData(tagMULTILINE_DB* record) {
  if (!record) return;
  multilinesetup::Put(cb_, *record);
  record->flags = cb_.flags;
}

void CFldCodablock::SetDBData(tagMULTILINE_DB* record) {
  if (!record) return;
  multilinesetup::Take(*record, cb_);
  cb_.flags = record->flags;
}

plat::HGLOBAL CFldCodablock::AddDataToField(BYTE source, BYTE database, const char16_t*, const char16_t* text) {
  cb_.dataSource = char(source);
  cb_.databaseNumber = database == 3 ? 1 : database;
  cb_.flags = 0;
  return plat::GlobalFromText(text ? std::u16string_view(text) : std::u16string_view());
}

int CFldCodablock::CheckIfFieldDataChangesDuringPrint() {
  if (cb_.dataSource != kDataDatabase || !label_) return 0;
  return DatabaseFieldConstantDuringPrinting() ? 0 : 1;
}

void CFldCodablock::RememberContent() {
  remembered_ = Content().substr(0, kRememberChars);
  hasRemembered_ = true;
}

void CFldCodablock::RestoreContent() {
  if (!hasRemembered_) return;
  SetContent(remembered_);
  hasRemembered_ = false;
}

// --- Feeding other fields ---

int CFldCodablock::FieldCanBeSourceForOthers(char16_t* name) {
  if (!(cb_.flags & kCbHibcData) || !rec_.name[0]) return 0;
  CopyOut(name, View(rec_.name), kFieldNameChars);
  return 1;
}

int CFldCodablock::MatchFieldNameAsSource(const char16_t* name) {
  if (!name) return 0;
  const std::u16string_view own = View(rec_.name), other(name);
  if (own.size() != other.size()) return 0;
  for (std::size_t i = 0; i < own.size(); ++i) {
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    if (lower(own[i]) != lower(other[i])) return 0;
  }
  return 1;
}

void CFldCodablock::CopyToOther(int, char16_t* text, int capacity, int*, int* variableFlag) {
  std::u16string out;
  for (char16_t c : Content())
    if (c != u'\r' && c != u'\n') out += c;
  out.resize(std::min<std::size_t>(out.size(), kCopyToOtherChars));
  CopyOut(text, out, std::size_t(std::max(capacity, 1)));
  if (variableFlag) *variableFlag = (cb_.flags & kCbHibcData) && hibc::HIBC_HasVariableField(hibc_, HibcForm()) ? 1 : 0;
}

// --- Copies ---

int CFldCodablock::CloneContentFrom(CFldCodablock& original) {
  TakeDataBlockCopy(original);
  return 1;
}

int CFldCodablock::CopyContentFrom(CFldCodablock& other) {
  // a multi-up cell is filled again for every label: its last block must go
  ModifyFrom(other);
  return 1;
}

void CFldCodablock::ModifyFrom(CFldCodablock& other) { TakeMembersAndDataBlockCopy(other); }
