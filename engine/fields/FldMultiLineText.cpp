#include "engine/label/model/FieldNaming.h"
#include "engine/fields/FldMultiLineText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/core/language/EngineTextIds.h"
#include "engine/core/util/FixedText.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/language/Language.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/fields/FldSingleLineText.h"
#include "engine/fields/TextFieldFontCommon.h"
#include "engine/label/files/FieldClip.h"
#include "engine/label/model/FieldFactory.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"
#include "engine/label/model/SdkCommon.h"
#include "platform/memory/GlobalText.h"

using fixedtext::CopyOut;
using fixedtext::Store;
using fixedtext::View;

// Every call registers: a later registration for the same number must not make this one a silent no-op.
void RegisterMultiLineTextFieldType() {
  RegisterFieldType(kFieldMultiLineText, [](CLabel* label) -> CField* { return new CFldMultiLineText(label); },
                    CFldMultiLineText::PropertyTable());
}

CFldMultiLineText::CFldMultiLineText(CLabel* label)
    : CFieldClipContent(label), renderer_(std::make_unique<CTextFieldFontCommon<CFldMultiLineText>>(label, this)) {
  rec_.valid = 1;
  rec_.fieldType = kFieldMultiLineText;
  mt_.dataSource = kDataFixed;
  const int width = label ? label->Record().width : 0;
  const int height = label ? label->Record().height : 0;
  const LONG side = std::min<LONG>(width < 800 ? width / 4 : 200, height / 4);
  rec_.box = RECT{0, 0, side, side};
  SetFieldSelected(1);
}

CFldMultiLineText::~CFldMultiLineText() { MultiLineDeleteObject(); }

std::u16string CFldMultiLineText::Content() const { return plat::TextFromGlobal(rec_.dataObject); }

void CFldMultiLineText::SetContent(std::u16string_view text) {
  MultiLineDeleteObject();
  if (!text.empty()) rec_.dataObject = plat::GlobalFromText(text);
}

const char16_t* CFldMultiLineText::GetFieldContent() {
  // The block stays where it is while the field owns it; callers only read it.
  if (!rec_.dataObject || !plat::GlobalIsLive(rec_.dataObject)) return u"";
  const auto* p = static_cast<const char16_t*>(plat::GlobalLock(rec_.dataObject));
  plat::GlobalUnlock(rec_.dataObject);
  return p ? p : u"";
}

void CFldMultiLineText::CopyKindMembers(const CFldMultiLineText& other) {
  mt_ = other.mt_;
  layout_ = LayoutState{};
}

// --- Names and kinds ---

int CFldMultiLineText::GetFieldListBitmapNoForDataType() {
  switch (mt_.dataSource) {
    case kDataOtherFields:
      return 1;
    case kDataDatabase:
    case kDataDatabase2:
      return mt_.databaseNumber ? 3 : 2;
    default: return 0;
  }
}

int CFldMultiLineText::HasVariableBitmap() {
  if (mt_.dataSource == kDataDatabase) return mt_.fontId == 0;
  if (mt_.dataSource == kDataOtherFields && label_) {
    int index = -1, automatic = 0, concatenated = 0;
    label_->bCheckIfOtherFieldsAreAuto(this, mt_.sourceNames, &index, &automatic, &concatenated, nullptr);
    return automatic ? 1 : 0;
  }
  return 0;
}

void CFldMultiLineText::ConvertToUpperCase() {
  if (!mt_.fontId || !Printer().UpperCaseFont(DriverFontNumber())) return;
  std::u16string text = Content();
  if (text.empty()) return;
  AnsiUpperExceptSpecialFields(text.data());
  SetContent(text);
}

void CFldMultiLineText::GetFieldContentAndFormat(char16_t* content, char16_t* format, int) {
  // Callers give 301-character buffers, as for the other text fields.
  CopyOut(content, Content(), 301);
  CopyOut(format, u"", 1);
}

int CFldMultiLineText::GetFieldOtherFieldName(char16_t* text) {
  CopyOut(text, View(mt_.sourceNames), kMtSourceNameChars + 1);
  return 1;
}

int CFldMultiLineText::CopyTrueTypeNameFromFieldRec(char16_t* text) {
  const std::u16string_view name = mt_.fontId ? View(mt_.printerFontName) : View(mt_.ttFontName);
  CopyOut(text, name, kMtFontNameChars);
  return int(name.size());
}

int CFldMultiLineText::SetDatabaseFieldName(const char16_t* name) {
  if (!name) return 0;
  Store(mt_.dbFieldName, name);
  return 1;
}

int CFldMultiLineText::GetDatabaseFieldName(char16_t* name) {
  const bool database = mt_.dataSource == kDataDatabase;
  CopyOut(name, database ? View(mt_.dbFieldName) : u"", kMtDbNameChars + 1);
  return database ? 1 : 0;
}

int CFldMultiLineText::GetLongFieldData(plat::HGLOBAL* handle) {
  if (!handle) return 0;
  *handle = CopyOfBlock(rec_.dataObject);
  return *handle ? 1 : 0;
}

POINT CFldMultiLineText::PossiblyAddSelectedFieldRectangle() {
  if (!IsFieldSelected()) return POINT{0, 0};
  return POINT{(rec_.box.right - rec_.box.left) * 4 / 100, (rec_.box.bottom - rec_.box.top) * 4 / 100};
}

void CFldMultiLineText::SetPropFontNeverChanges(int flag) {
  mt_.flags3 = std::uint8_t(flag ? (mt_.flags3 | kMt3FontSizeFixed) : (mt_.flags3 & ~kMt3FontSizeFixed));
}

void CFldMultiLineText::GetSDKcommonValues(tagSDK_COMMON* record) {
  if (!record) return;
  *record = tagSDK_COMMON{};
  record->dataType = mt_.dataSource;
  CopyOut(record->name, View(rec_.name), tagSDK_COMMON::kNameChars);
  if (mt_.dataSource == kDataDatabase) {
    record->secondDatabase = mt_.databaseNumber > 1 ? 1 : 0;
    CopyOut(record->column, View(mt_.dbFieldName), tagSDK_COMMON::kColumnChars);
  }
  CopyOut(record->content, Content(), tagSDK_COMMON::kContentChars);
}

int CFldMultiLineText::GetFieldVariableNameAndType(char16_t* name, int capacity, int* type) {
  if (mt_.dataSource != kDataVariable || !mt_.sourceNames[0]) {
    CopyOut(name, u"", std::size_t(std::max(capacity, 1)));
    return 0;
  }
  std::u16string typeName, variable;
  int global = 0;
  if (!GetVariableNameAndType(typeName, variable, mt_.sourceNames, &global)) return 0;
  CopyOut(name, variable, std::size_t(std::max(capacity, 1)));
  if (type) *type = global;
  return 1;
}

void CFldMultiLineText::GetDBData(tagMULTILINE_DB* record) {
  if (!record) return;
  record->databaseNumber = mt_.databaseNumber;
  Store(record->dbFieldName, View(mt_.dbFieldName));
  record->textFileName = mt_.textFileName;
  record->flags = mt_.flags;
  record->paragraphsToInclude = mt_.paragraphsToInclude;
  record->paragraphsToSkip = mt_.paragraphsToSkip;
  record->limitLineChars = mt_.limitLineChars;
  record->ignoreFormat = mt_.ignoreFormat;
  record->maxLineChars = mt_.maxLineChars;
  record->ansiFlag = mt_.ansiFlag == 1 && !(mt_.flags2 & kMt2Utf8File) ? 1 : 0;
}

void CFldMultiLineText::SetDBData(tagMULTILINE_DB* record) {
  if (!record) return;
  mt_.databaseNumber = record->databaseNumber;
  Store(mt_.dbFieldName, View(record->dbFieldName));
  if (record->textFileName && record->textFileName != mt_.textFileName) {
    std::u16string_view name(record->textFileName);
    Store(mt_.textFileName, name.substr(0, std::min<std::size_t>(name.size(), kMtFileNameChars - 1)));
  }
  mt_.flags = record->flags;
  mt_.paragraphsToInclude = record->paragraphsToInclude;
  mt_.paragraphsToSkip = record->paragraphsToSkip;
  mt_.limitLineChars = record->limitLineChars;
  mt_.ignoreFormat = record->ignoreFormat;
  mt_.maxLineChars = record->maxLineChars;
  mt_.ansiFlag = record->ansiFlag ? 1 : 0;
  mt_.flags2 = std::uint8_t(record->ansiFlag ? (mt_.flags2 & ~kMt2Utf8File) : (mt_.flags2 | kMt2Utf8File));
}

plat::HGLOBAL CFldMultiLineText::AddDataToField(BYTE source, BYTE database, const char16_t*, const char16_t* text) {
  mt_.dataSource = char(source);
  mt_.databaseNumber = database == 3 ? 1 : database;
  mt_.flags = 0;
  return plat::GlobalFromText(text ? std::u16string_view(text) : std::u16string_view());
}

int CFldMultiLineText::CheckIfFieldDataChangesDuringPrint() {
  if (mt_.dataSource != kDataDatabase || !label_) return 0;
  return DatabaseFieldConstantDuringPrinting() ? 0 : 1;
}

int CFldMultiLineText::getNoLines(const char16_t* text) {
  if (!text || !*text) return 1;
  const std::u16string_view t(text);
  int lines = 1 + int(std::count(t.begin(), t.end(), u'\n'));
  const std::size_t last = t.find_last_not_of(u'\r');
  if (last != std::u16string_view::npos && t[last] == u'\n') --lines;
  return lines;
}

// --- Copies ---

int CFldMultiLineText::CloneContentFrom(CFldMultiLineText& original) {
  rec_.dataObject = CopyOfBlock(original.rec_.dataObject);
  if (original.mt_.dataSource == kDataDatabase) mt_.flags |= kMtTempDatabase;
  return 1;
}

int CFldMultiLineText::CopyContentFrom(CFldMultiLineText& other) {
  TakeMembersAndDataBlockCopy(other);
  if (other.mt_.dataSource == kDataDatabase) mt_.flags |= kMtTempDatabase;
  return 1;
}

void CFldMultiLineText::ModifyFrom(CFldMultiLineText& other) {
  TakeBaseAndDataBlock(other);
  CopyKindMembers(other);
}

// --- Clipboard form ---

plat::HGLOBAL CFldMultiLineText::FieldMakeClipFieldObject(int, long* size) {
  if (size) *size = 0;
  return nullptr;
}
