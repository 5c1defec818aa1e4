// The data sources of the Codablock F field: refresh from a database column (its text or
// the text file it names), a label variable or other fields, the patched preview, and the
// HIBC parts prompted at print time.
#include <algorithm>
#include <string>

#include "engine/core/util/FixedText.h"
#include "platform/file/Paths.h"
#include "engine/barcodefields/FldCodablock.h"
#include "engine/label/barcode/Hibc.h"
#include "engine/label/content/MultiLineSource.h"
#include "engine/label/content/TestDataScope.h"
#include "engine/label/model/Label.h"
#include "engine/label/model/LabelMembers.h"
#include "platform/event/Beep.h"
#include "platform/memory/GlobalText.h"

using fixedtext::CopyOut;
using fixedtext::Store;
using fixedtext::View;

namespace {

constexpr int kVariableChars = 10000;
constexpr std::size_t kCodablockSourceNameOut = 101, kCodablockSourceTextOut = 301;

}  // namespace

int CFldCodablock::InstallLoadedText(const std::u16string& value, bool valueIsText) {
  if (!label_) return 0;
  const int flags = cb_.flags | (valueIsText ? kCbDbDataIsText : 0);
  std::u16string text;
  // an empty result fails too; the old content stays
  if (multisource::LoadText(*label_, flags, value, multisource::Paragraphs::Of(cb_), 0, text) !=
      multisource::Loaded::Text)
    return 0;
  SetContent(text);
  if (!(flags & kCbDbDataIsText)) Store(cb_.textFileName, ovn::AfterLastSeparator(value));
  UpdateFieldSizeAfterRefresh();
  return 1;
}

int CFldCodablock::RefreshField(HDC) {
  if (!label_) return 1;
  switch (cb_.dataSource) {
    case kDataOtherFields:
      GetCodablockDataFromOtherFields();
      return 1;
    case kDataDatabase: {
      std::u16string value;
      if (multisource::RequestColumn(*label_, cb_.databaseNumber, cb_.dbFieldName, value, &databaseError_) < 0)
        return 0;
      return InstallLoadedText(value, (cb_.flags & kCbDbDataIsText) != 0);
    }
    case kDataVariable: {
      std::u16string buffer(kVariableChars, u'\0');
      GetVariableDataFromNameAndType(buffer.data(), kVariableChars, cb_.sourceNames);
      SetContent(buffer.c_str());
      UpdateFieldSizeAfterRefresh();
      return 1;
    }
    default:
      return 1;
  }
}

int CFldCodablock::GetCodablockDataFromOtherFields() {
  if (!label_) return 0;
  plat::HGLOBAL block = GetMultiLineContentFromOtherFields(cb_.sourceNames);
  if (!block) return 0;
  const std::u16string text = plat::TextFromGlobal(block);
  plat::GlobalFree(block);
  if (!rec_.printDisabled)
    label_->Printer().CounterRecord(reinterpret_cast<std::intptr_t>(label_->Data().job.counterSettings));
  SetContent(text);
  UpdateFieldSizeAfterRefresh();
  return 1;
}

void CFldCodablock::UpdateFieldFromOtherFieldData(int, const char16_t* sourceName, const char16_t*, int, char16_t*) {
  if (cb_.dataSource != kDataOtherFields || !sourceName) return;
  if (!CheckIfFieldSourceForOtherMulti(sourceName, cb_.sourceNames)) return;
  GetCodablockDataFromOtherFields();
}

void CFldCodablock::RefreshDataFromOtherFields(int) {
  if (cb_.dataSource == kDataOtherFields) GetCodablockDataFromOtherFields();
}

int CFldCodablock::PatchFieldWithData(const char16_t* text) {
  if (!label_ || !text) return 0;
  CTestDataScope scope(*label_, text);
  scope.ReadFakeColumn(rec_.name);
  scope.ReadFakeColumn(cb_.dbFieldName);
  scope.Keep(cb_.dataSource) = kDataDatabase;
  scope.Keep(cb_.flags) |= kCbDbDataIsText;
  label_->RefreshLabel(-1);
  return 1;
}

// --- HIBC parts ---

int CFldCodablock::HIBC_RetriveHIBCStruct(tagHIBC_Struct* out) const {
  if (!rec_.valid || rec_.fieldType != kFieldCodablock || !(cb_.flags & kCbHibcData)) return 0;
  if (out) *out = hibc_;
  return 1;
}

int CFldCodablock::IsVariableField() {
  if (!(cb_.flags & kCbHibcData)) return 0;
  return hibc::HIBC_HasVariableField(hibc_, HibcForm()) ? 1 : 0;
}

int CFldCodablock::GetVarFieldMaxDataLength(int index) {
  if (!(cb_.flags & kCbHibcData) || !label_) return 0;
  std::u16string name, data, mask;
  label_->Hibc().HIBC_GetVarFieldNameLengthAndNameAndDataAndFormat(HibcForm(), index, hibc_, name, data, mask, nullptr);
  return int(mask.size());
}

int CFldCodablock::GetVariableFieldData(int index, char16_t* name, char16_t* content, char16_t* format,
                                        int* emptyMask) {
  if (!(cb_.flags & kCbHibcData) || !label_) return 0;
  std::u16string n, d, m;
  const int length =
      label_->Hibc().HIBC_GetVarFieldNameLengthAndNameAndDataAndFormat(HibcForm(), index, hibc_, n, d, m, nullptr);
  CopyOut(name, n, kCodablockSourceNameOut);
  CopyOut(content, d, kCodablockSourceTextOut);
  CopyOut(format, m, kCodablockSourceTextOut);
  if (emptyMask) *emptyMask = m.empty();
  return length > 0;
}

void CFldCodablock::PutVariableFieldData(int index, int count, const char16_t* text) {
  if (!(cb_.flags & kCbHibcData) || !label_) {
    PokeFieldWithNewData(text ? text : u"");
    return;
  }
  label_->Hibc().HIBC_PutVariableDataBackToHIBCdata(HibcForm(), index, hibc_, text ? text : u"");
  if (index < count - 1) return;
  std::u16string composed;
  {
    // the composer builds a Codablock field's data in the GS1 element-string form
    CHibcBasic::FieldForm own(label_->Hibc(), 0, 1);
    label_->Hibc().ComposeHIBCStringFromStruct(hibc_, composed, HibcForm(), hibc::kConcatenated, this);
  }
  SetContent(composed);
  // a symbol that cannot be built keeps the old size
  if (!UpdateFieldSizeAfterRefresh()) MessageBeep(0);
}
