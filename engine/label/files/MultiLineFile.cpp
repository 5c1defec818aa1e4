#include "engine/label/files/MultiLineFile.h"

#include <algorithm>

#include "engine/core/hostif/AppIf.h"
#include "engine/label/files/FieldFileForm.h"
#include "engine/label/files/LongData.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/Label.h"
#include "platform/ByteOrder.h"

namespace multifile {

namespace {

std::optional<std::string> NameInBlock(const tagFIELD_FILE& record, std::uint64_t at, std::uint16_t length) {
  longdata::Parts parts;
  parts.kind1 = std::string();
  if (!record.file || at + length > record.fileLength ||
      !(longdata::Split(record.file + at, length, parts) & longdata::kFound1))
    return std::nullopt;
  return parts.kind1;
}

}  // namespace

std::optional<std::string> ReadLongColumnName(const tagFIELD_FILE& record, long longDataOffset, std::uint32_t textBytes,
                                              std::uint16_t length) {
  return NameInBlock(record, std::uint64_t(std::max<long>(longDataOffset, 0)) + textBytes, length);
}

std::optional<std::string> ReadLongNameOfPlace(const tagFIELD_FILE& record, const std::uint8_t* place) {
  return NameInBlock(record, plat::Le32(place + kPlaceBlockStart), plat::Le16(place + kPlaceBlockLength));
}

int SaveTextAndNames(CField& field, void* file, void* recordTable, int index, long* offset, NameSlots slots,
                     const char16_t* columnName, bool sources, const char16_t* sourceNames, int unicode,
                     const char16_t* failure) {
  if (!recordTable || index < 0) return 0;
  std::uint8_t* part = fieldfile::TypePartOfEntry(recordTable, index);
  const bool longName = plat::Le32(part + slots.columnName) == kLongNameMarker;
  std::uint32_t sourcesAt = 0;
  if (!field.PrpFieldSaveObjectCommon(file, recordTable, index, offset, longName ? columnName : nullptr,
                                      part + slots.columnName, sources ? &sourcesAt : nullptr, sourceNames,
                                      unicode)) {
    CLabel* label = field.GetLabel();
    if (CAppIf* app = label ? label->GetAppIf() : nullptr) app->ShowFieldMessage(failure, field.Record().name);
    return 0;
  }
  if (sources) plat::PutLe32(part + slots.sourceNames, sourcesAt);
  return 1;
}

void WhiteBackgroundOnce(CField& field, std::uint8_t& flags, std::uint8_t bit) {
  CLabel* label = field.GetLabel();
  if (!label) return;
  tagFIELD& rec = field.Record();
  if (!(flags & bit)) {
    flags |= bit;
    rec.headNumberBK = label->GetWhiteColorIndex();
  }
  if (!rec.headNumber && !rec.headNumberBK) rec.headNumberBK = label->GetWhiteColorIndex();
}

}  // namespace multifile
