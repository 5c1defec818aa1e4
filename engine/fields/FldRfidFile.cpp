// The RFID field in the binary label file (the record part, the content and a long source
// name as long data) and in the clipboard.
#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/core/hostif/AppIf.h"
#include "engine/fields/FldRfid.h"
#include "engine/label/files/FieldClip.h"
#include "engine/label/files/FieldFileForm.h"
#include "engine/label/model/Label.h"
#include "engine/label/files/LabelFileIO.h"
#include "engine/label/files/LongData.h"
#include "platform/ByteOrder.h"
#include "platform/text/Codepage.h"

namespace {

constexpr int kNameSlot = 21;
constexpr int kRfidFileLongLengthOffset = 8;

unsigned RfidFileCodePage(int unicode) { return unicode ? plat::CP_UTF8 : plat::CP_ACP; }

bool LongName(const char16_t* name, int unicode) {
  return std::char_traits<char16_t>::length(name) >= 26 || plat::FromUtf16(name, RfidFileCodePage(unicode)).size() > 25;
}

}  // namespace

void CFldRfID::CopyUFieldIntoFileFormat(tagFIELD_FILE*, void* typePart, int mode) {
  if (!typePart) return;
  auto* part = static_cast<std::uint8_t*>(typePart);
  savingUnicode_ = mode;
  rfid::WriteFileRecord(part, rf_, rec_, RfidFileCodePage(mode));
  if (LongName(rf_.sourceName, mode)) plat::PutLe32(part + kNameSlot, labelfile::kLongNameMarker);
}

int CFldRfID::SaveInFile_LongData_DbName_OtherFieldNames(void* file, void* recordTable, int index, long* offset) {
  if (!recordTable || index < 0) return 0;
  auto* entry = static_cast<std::uint8_t*>(recordTable) + std::size_t(index) * fieldfile::kEntryBytes;
  std::uint8_t* slot = entry + fieldfile::kEntryRecordOffset + fieldfile::kTypePartOffset + kNameSlot;
  const bool longName = plat::Le32(slot) == labelfile::kLongNameMarker;
  return PrpFieldSaveObjectCommon(file, recordTable, index, offset, longName ? rf_.sourceName : nullptr, slot,
                                  nullptr, nullptr, savingUnicode_);
}

void CFldRfID::InitializeUFieldFromFileFormat(const tagFIELD_FILE* record, long longDataOffset, long longDataSize,
                                              int mode) {
  if (!record) return;
  const std::uint8_t* part = record->entry + fieldfile::kEntryRecordOffset + fieldfile::kTypePartOffset;
  rfid::ReadFileRecord(part, rf_, rec_, RfidFileCodePage(mode));
  if (record->data && longDataSize > 0) {
    const char* text = reinterpret_cast<const char*>(record->data);
    SetContent(plat::ToUtf16(std::string(text, std::find(text, text + longDataSize, '\0')), RfidFileCodePage(mode)));
  }
  if (plat::Le32(part + kNameSlot) == labelfile::kLongNameMarker && record->file) {
    // the long source name follows the content
    const std::uint64_t at = std::uint64_t(std::max(0L, longDataOffset)) + plat::Le32(record->entry + 6);
    const std::uint16_t length = plat::Le16(part + kNameSlot + kRfidFileLongLengthOffset);
    if (at + length <= record->fileLength) {
      longdata::Parts parts;
      parts.kind1 = std::string();
      longdata::Split(record->file + at, length, parts);
      const std::u16string name = plat::ToUtf16(*parts.kind1, RfidFileCodePage(mode));
      std::copy_n(name.begin(), std::min<std::size_t>(name.size(), std::size(rf_.sourceName) - 1), rf_.sourceName);
    }
  }
}

void CFldRfID::PasteField(const tagCLIP_FIELD* record) {
  if (!record) return;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(record);
  fieldclip::Head head;
  if (!fieldclip::ReadHead(bytes, std::numeric_limits<std::size_t>::max() / 4, &head) ||
      head.fieldType != kFieldRfId || head.typePartLength < rfid::kPartBytes)
    return;
  std::u16string content;
  for (std::size_t i = 0; i + 1 < head.longDataLength; i += 2) {
    const char16_t c = plat::Le16(bytes + fieldclip::kFixedBytes + i);
    if (!c) break;
    content.push_back(c);
  }
  plat::HGLOBAL block = content.empty() ? nullptr : plat::GlobalFromText(content);
  if (!content.empty() && !block) {
    if (CAppIf* app = label_ ? label_->GetAppIf() : nullptr) app->ShowFieldMessage(u"paste RfID:galloc", rec_.name);
    return;
  }
  MultiLineDeleteObject();
  fieldclip::ReadRecord(rec_, bytes + fieldclip::kHeadBytes);
  rec_.dataObject = block;
  rfid::ReadPart(bytes + fieldclip::kFixedBytes + head.longDataLength, rf_);
  ClearFieldNameIfAlreadyExists(rec_.name);
}
