// The binary file form through the field's file operations, and the copies of a linear
// barcode field.
#include <cstring>

#include "engine/barcodefields/BarFile.h"
#include "engine/barcodefields/Fld1DBar.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/label/content/Depend.h"
#include "engine/label/files/FieldFileForm.h"
#include "engine/label/model/Label.h"
#include "engine/label/files/LabelFileIO.h"
#include "platform/ByteOrder.h"
#include "platform/text/Codepage.h"

namespace {

unsigned FileCodePage(int unicode) { return unicode ? plat::CP_UTF8 : plat::CP_ACP; }

}  // namespace

// --- Binary file form ---

void CFld1DBar::CopyUFieldIntoFileFormat(tagFIELD_FILE* /*record*/, void* typePart, int mode) {
  if (!typePart) return;
  pendingLongData_ =
      barfile::Write(static_cast<std::uint8_t*>(typePart), bar_, rec_, IsAutonum(), FileCodePage(mode));
}

int CFld1DBar::SaveInFile_LongData_DbName_OtherFieldNames(void* file, void* recordTable, int index, long* offset) {
  return Bar_SaveInFile_LongData_DbName_OtherFieldNames(file, recordTable, index, offset);
}

int CFld1DBar::Bar_SaveInFile_LongData_DbName_OtherFieldNames(void* file, void* recordTable, int index,
                                                             long* offset) {
  std::vector<std::uint8_t> block;
  block.swap(pendingLongData_);
  if (block.empty()) return 1;
  auto* out = static_cast<CLabelFileBuffer*>(file);
  auto* entry = static_cast<std::uint8_t*>(recordTable) + std::size_t(index) * fieldfile::kEntryBytes;
  if (!out || !offset || *offset < 0 || !out->WriteAt(std::uint32_t(*offset), block.data(), block.size())) {
    if (CAppIf* app = label_ ? label_->GetAppIf() : nullptr) app->ShowFieldMessage(u"Long text:write", rec_.name);
    return 0;
  }
  plat::PutLe32(entry + 6, std::uint32_t(block.size()));
  *offset += long(block.size());
  return 1;
}

void CFld1DBar::InitializeUFieldFromFileFormat(const tagFIELD_FILE* record, long /*longDataOffset*/,
                                               long longDataSize, int mode) {
  if (!record) return;
  const std::size_t size = record->data && longDataSize > 0 ? std::size_t(longDataSize) : 0;
  // The label reader has decoded the name already, with the file's own character rule.
  const tagFIELD common = rec_;
  CopyBardataFromFileformatToInternal(record->entry, size ? record->data : nullptr, size, FileCodePage(mode), false);
  if (common.name[0]) std::memcpy(rec_.name, common.name, sizeof rec_.name);
}

// --- Copies ---

int CFld1DBar::CopyContentFrom(CFld1DBar& other) {
  ModifyFrom(other);
  if (other.bar_.dataSource == kDataDatabase) bar_.hibcFlags |= kFromDatabase;
  if (other.bar_.dataSource == kDataOtherFields) {
    // Data that changes from label to label in the source cannot be copied as fixed data.
    int index = -1;
    if (!CopyKeepsOtherFieldsSource(&other, other.bar_.name, &index)) bar_.dataSource = kDataOperator;
    CLabel* label = other.GetLabel();
    // A source whose own data changes (prompted, database-fed) makes the copy variable too.
    CField* source = label && index >= 0 ? label->Depend().FindOtherField(ExtractOtherFieldName(other.bar_.name).c_str())
                                         : nullptr;
    if (source && bar_.dataSource != kDataOperator) {
      char16_t data[kBarTextChars] = {};
      int counter = 0, variable = 0;
      source->CopyToOther(0, data, kBarTextChars, &counter, &variable);
      if (counter || variable) bar_.dataSource = kDataOperator;
    }
  }
  return 1;
}
