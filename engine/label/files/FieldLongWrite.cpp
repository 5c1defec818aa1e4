#include "engine/label/files/FieldLongWrite.h"

#include <vector>

#include "engine/core/hostif/AppIf.h"
#include "engine/label/files/FieldFileForm.h"
#include "engine/label/files/LabelFileIO.h"
#include "engine/label/files/LongData.h"
#include "engine/label/files/MultiLineFile.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/Label.h"
#include "platform/ByteOrder.h"

namespace fieldlongwrite {

std::uint8_t* EntryBeingWritten(void* file, void* recordTable, int index, const long* offset) {
  if (!file || !recordTable || index < 0 || !offset || *offset < 0) return nullptr;
  return static_cast<std::uint8_t*>(recordTable) + std::size_t(index) * fieldfile::kEntryBytes;
}

int WriteEntryLongData(CField& field, void* file, void* recordTable, int index, long* offset, const char16_t* failure,
                       const std::function<bool(std::uint8_t* entry, std::uint32_t* position)>& write) {
  std::uint8_t* entry = EntryBeingWritten(file, recordTable, index, offset);
  if (!entry) return 0;
  std::uint32_t position = std::uint32_t(*offset);
  if (!write(entry, &position)) {
    CLabel* label = field.GetLabel();
    if (CAppIf* app = label ? label->GetAppIf() : nullptr) app->ShowFieldMessage(failure, nullptr);
    return 0;
  }
  *offset = long(position);
  return 1;
}

bool WriteContent(void* file, std::uint8_t* entry, std::uint32_t* position, std::string bytes) {
  bytes.push_back('\0');
  if (!CFileIO::WriteLongMultiLineOtherFields(file, position, bytes.data(), int(bytes.size()))) return false;
  plat::PutLe32(entry + 6, std::uint32_t(bytes.size()));
  return true;
}

bool WriteLongName(void* file, std::uint8_t* place, const std::string& name, std::uint32_t* position) {
  longdata::Parts parts;
  parts.kind1 = name;
  const std::vector<std::uint8_t> block = longdata::Build(parts);
  const std::uint32_t start = *position;
  if (!CFileIO::WriteLongFieldnameData(file, place, std::string(block.begin(), block.end()), position)) return false;
  plat::PutLe32(place + multifile::kPlaceBlockStart, start);
  return true;
}

}  // namespace fieldlongwrite
