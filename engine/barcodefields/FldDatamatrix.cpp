#include "engine/label/model/FieldNaming.h"
#include "engine/barcodefields/FldDatamatrix.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/core/language/EngineTextIds.h"
#include "engine/core/util/FixedText.h"
#include "engine/core/language/Language.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/content/MultiLineSetUp.h"
#include "engine/label/content/TestDataScope.h"
#include "engine/label/model/FieldFactory.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"
#include "engine/label/content/LabelDbValues.h"
#include "engine/label/content/LabelVariable.h"
#include "engine/label/content/LabelVariablesIO.h"
#include "engine/label/model/SdkCommon.h"
#include "platform/memory/GlobalText.h"

using fixedtext::CopyOut;
using fixedtext::Store;
using fixedtext::View;

namespace {

constexpr std::size_t kDatamatrixTextOut = 300;  // callers' name buffers

}  // namespace

namespace dmfield {

int EccFromIndex(int index) {
  static constexpr int kEcc[] = {0, 10, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 200};
  return index >= 0 && index <= 13 ? kEcc[index] : index;
}

}  // namespace dmfield

CFldDatamatrix::CFldDatamatrix(CLabel* label) : CFieldCopies(label) {
  rec_.valid = 1;
  rec_.fieldType = kFieldDatamatrix;
  dm_.dataSource = kDataFixed;
  LONG side = 200;
  if (label) side = std::min<LONG>({200, label->Record().width / 4, label->Record().height / 4});
  rec_.box = {0, 0, side, side};
}

CFldDatamatrix::~CFldDatamatrix() { MultiLineDeleteObject(); }

std::u16string CFldDatamatrix::Content() const { return plat::TextFromGlobal(rec_.dataObject); }

int CFldDatamatrix::SetContent(std::u16string_view text) {
  if (text.empty()) {
    MultiLineDeleteObject();
    return 1;
  }
  plat::HGLOBAL block = plat::GlobalFromText(text);
  if (!block) return 0;
  MultiLineDeleteObject();
  rec_.dataObject = block;
  return 1;
}

// Reading the default changes nothing in the field: a field without a code of its own
// stays without one in every file form.
std::string CFldDatamatrix::AgencyCode() const {
  if (dm_.agencyCodeSet != kDmAgencyCodeSet) return "05";
  return std::string(dm_.agencyCode, std::find(dm_.agencyCode, dm_.agencyCode + 4, '\0'));
}

void CFldDatamatrix::SetDefaultAgencyCode() {
  if (dm_.agencyCodeSet == kDmAgencyCodeSet) return;
  dm_.agencyCodeSet = kDmAgencyCodeSet;
  std::memset(dm_.agencyCode, 0, sizeof dm_.agencyCode);
  std::memcpy(dm_.agencyCode, "05", 2);
}

// --- Names and types ---

int CFldDatamatrix::GetFieldListBitmapNoForDataType() {
  if (dm_.dataSource == kDataOtherFields) return 1;
  if (dm_.dataSource == kDataDatabase) return dm_.databaseNumber > 1 ? 3 : 2;
  return 0;
}

void CFldDatamatrix::SetInverseBar(int inverse) {
  // a printer-resident symbol cannot be inverted
  const bool on = inverse && dm_.printAsBitmap;
  dm_.symbolFlags = std::uint8_t(on ? dm_.symbolFlags | kDmInverse : dm_.symbolFlags & ~kDmInverse);
}

void CFldDatamatrix::SetMirrorField(int mirror, int) {
  dm_.symbolFlags = std::uint8_t(mirror ? dm_.symbolFlags | kDmMirror : dm_.symbolFlags & ~kDmMirror);
}

void CFldDatamatrix::SetPrinterVariable(int on) {
  dm_.printerVariableFlags =
      std::uint8_t(on ? dm_.printerVariableFlags | kDmPrinterVariable : dm_.printerVariableFlags & ~kDmPrinterVariable);
}

// --- Names of the sources ---

int CFldDatamatrix::GetDatabaseFieldName(char16_t* name) {
  if (dm_.dataSource != kDataDatabase) {
    CopyOut(name, u"", kDatamatrixTextOut);
    return 0;
  }
  CopyOut(name, View(dm_.dbFieldName), kDatamatrixTextOut);
  return int(View(dm_.dbFieldName).size());
}

int CFldDatamatrix::SetDatabaseFieldName(const char16_t* name) {
  if (!name || std::u16string_view(name).size() >= std::size(dm_.dbFieldName)) return 0;
  Store(dm_.dbFieldName, name);
  return 1;
}

int CFldDatamatrix::GetFieldOtherFieldName(char16_t* text) {
  if (dm_.dataSource != kDataOtherFields && dm_.dataSource != kDataVariable) {
    CopyOut(text, u"", kDatamatrixTextOut);
    return 0;
  }
  CopyOut(text, View(dm_.otherFieldNames), kDatamatrixTextOut);
  return int(View(dm_.otherFieldNames).size());
}

// --- Content ---

const char16_t* CFldDatamatrix::GetFieldContent() {
  if (!rec_.dataObject) return u"";
  // the block stays put while the field keeps it: the caller reads it before any change
  const auto* p = static_cast<const char16_t*>(plat::GlobalLock(rec_.dataObject));
  plat::GlobalUnlock(rec_.dataObject);
  return p ? p : u"";
}

void CFldDatamatrix::GetFieldContentAndFormat(char16_t* content, char16_t* format, int) {
  if (content) CopyOut(content, Content(), kDatamatrixTextOut + 1);
  if (format) format[0] = 0;
}

int CFldDatamatrix::PokeFieldWithNewData(const char16_t* text) {
  const std::u16string_view data(text ? text : u"");
  if (!SetContent(data)) return 0;
  UpdateFieldSizeAfterRefresh(std::u16string(data));
  return 1;
}

int CFldDatamatrix::SetFieldContent(const char16_t* content, const char16_t*) {
  // as a linear barcode's: the data only, the box stays where the client put it
  return !content || SetContent(std::u16string_view(content)) ? 1 : 0;
}

int CFldDatamatrix::PatchFieldWithData(const char16_t* text) {
  if (!label_ || !text) return 0;
  // for one refresh the field reads the column whose value is the test text
  CTestDataScope scope(*label_, text);
  scope.ReadFakeColumn(dm_.dbFieldName);
  scope.Keep(dm_.dataSource) = kDataDatabase;
  scope.Keep(dm_.fieldFlags) |= kDmDbValueIsData;
  return RefreshField(nullptr);
}

int CFldDatamatrix::GetLongFieldData(plat::HGLOBAL* handle) {
  if (!handle) return 0;
  const std::u16string text = Content();
  *handle = text.empty() ? nullptr : plat::GlobalFromText(text);
  return *handle ? int(text.size()) : 0;
}

plat::HGLOBAL CFldDatamatrix::AddDataToField(BYTE dataSource, BYTE database, const char16_t* content,
                                             const char16_t* name) {
  // as the text fields take them from a remote client: the data first, then the source's name
  dm_.dataSource = char(dataSource);
  dm_.databaseNumber = database == 3 ? 1 : database;
  if (name) {
    if (dataSource == kDataDatabase || dataSource == kDataDatabase2)
      Store(dm_.dbFieldName, name);
    else if (dataSource == kDataOtherFields || dataSource == kDataVariable)
      Store(dm_.otherFieldNames, name);
  }
  const std::u16string_view text(content ? content : u"");
  SetContent(text);
  UpdateFieldSizeAfterRefresh(std::u16string(text));
  return nullptr;  // the content lives in the field's own block
}

int CFldDatamatrix::DatabaseDataIsFileName() {
  return (dm_.dataSource == kDataDatabase || dm_.dataSource == kDataDatabase2) && !(dm_.fieldFlags & kDmDbValueIsData);
}

int CFldDatamatrix::CheckIfFieldDataChangesDuringPrint() {
  return dm_.dataSource == kDataDatabase && !DatabaseFieldConstantDuringPrinting() ? 1 : 0;
}

int CFldDatamatrix::HasVariableBitmap() {
  if (dm_.dataSource == kDataDatabase) return dm_.printAsBitmap ? 1 : 0;
  if (dm_.dataSource == kDataOtherFields && label_) {
    int index = -1, automatic = 0, concatenated = 0;
    label_->bCheckIfOtherFieldsAreAuto(this, dm_.otherFieldNames, &index, &automatic, &concatenated, nullptr);
    return automatic ? 1 : 0;
  }
  return 0;
}

int CFldDatamatrix::GetFieldVariableNameAndType(char16_t* name, int capacity, int* type) {
  if (type) *type = 0;
  if (name && capacity > 0) name[0] = 0;
  if (dm_.dataSource != kDataVariable || !dm_.otherFieldNames[0] || !label_) return 0;
  std::u16string typeName, variableName;
  int global = 0;
  if (!GetVariableNameAndType(typeName, variableName, dm_.otherFieldNames, &global)) return 0;
  CLabelVariable* variable = label_->VariablesIO().Var_GetLabelVariableFromName(variableName.c_str(), global);
  if (!variable || !variable->GetCommonVariable()) return 0;
  if (name && capacity > 0) CopyOut(name, variable->GetName(), std::size_t(capacity));
  if (type) *type = variable->GetCommonVariable()->GetType();
  return 1;
}

void CFldDatamatrix::GetSDKcommonValues(tagSDK_COMMON* record) {
  if (!record) return;
  *record = tagSDK_COMMON{};
  record->dataType = dm_.dataSource;
  CopyOut(record->name, View(rec_.name), tagSDK_COMMON::kNameChars);
  CopyOut(record->content, Content(), tagSDK_COMMON::kContentChars);
  if (dm_.dataSource == kDataDatabase) {
    CopyOut(record->column, View(dm_.dbFieldName), tagSDK_COMMON::kColumnChars);
    record->secondDatabase = dm_.databaseNumber > 1 ? 1 : 0;
  }
}

void CFldDatamatrix::GetDBData(tagMULTILINE_DB* record) {
  if (!record) return;
  multilinesetup::Put(dm_, *record);
  record->flags = dm_.fieldFlags;
  record->ansiFlag = dm_.multiLineOption;
}

void CFldDatamatrix::SetDBData(tagMULTILINE_DB* record) {
  if (!record) return;
  multilinesetup::Take(*record, dm_);
  dm_.fieldFlags = record->flags;
  dm_.multiLineOption = std::uint8_t(record->ansiFlag);
  // the symbol flags keep an inverted copy of the option
  dm_.symbolFlags = std::uint8_t(record->ansiFlag ? dm_.symbolFlags & ~kDmMultiOptionCopy
                                                  : dm_.symbolFlags | kDmMultiOptionCopy);
}

// --- A new field ---

void CFldDatamatrix::AddGeneralIntoEditField(int, CField*) {
  MultiLineDeleteObject();
  rec_.rotation = 0;
  // the settings of the label's last Data Matrix, when they are those of an ECC 200 symbol
  tagLABEL_BARDATAMATRIX kept{};
  if (label_ && rec_.fieldType == kFieldDatamatrix && label_->LastUsed().Take(LastUsedKind::kDatamatrix, kept) &&
      kept.symbolType == kDmEcc200) {
    dm_ = kept;
    dm_.dataSource = kDataFixed;
    return;
  }
  dm_ = tagLABEL_BARDATAMATRIX{};
  dm_.dataSource = kDataFixed;
  dm_.fieldFlags = kDmDbValueIsData;
  dm_.moduleWidth = dm_.moduleHeight = 4;
  dm_.symbolType = kDmEcc200;
  dm_.printAsBitmap = Printer().NativeDataMatrix() == 0 ? 1 : 0;
}

void RegisterDatamatrixField() {
  RegisterFieldType(kFieldDatamatrix, [](CLabel* label) -> CField* { return new CFldDatamatrix(label); },
                    CFldDatamatrix::PropertyTable());
}
