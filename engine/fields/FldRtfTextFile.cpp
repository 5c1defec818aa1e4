// The rich-text field in the older binary label file: its type part, the RTF text as the
// field's long data, then the other field names and a long database column name.
#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/hostif/AppIf.h"
#include "engine/core/util/FixedText.h"
#include "engine/fields/FldRtfText.h"
#include "engine/label/files/FieldFileForm.h"
#include "engine/label/files/LabelFileIO.h"
#include "engine/label/files/LongData.h"
#include "engine/label/files/MultiLineFile.h"
#include "engine/label/model/Label.h"
#include "platform/ByteOrder.h"
#include "platform/text/Codepage.h"

using fixedtext::Store;
using fixedtext::View;

namespace {

constexpr std::size_t kRtfTextFileInlineNameBytes = 25;  // a longer name goes to the long data
constexpr std::size_t kTextBytes = 51;
constexpr std::size_t kRtfTextFileNameBytes = 25;    // written of the 51
constexpr std::size_t kLongNameBytes = 500;

// Offsets of the type part.
enum RtfTextFileOffset : int {
  kRtfTextFileFieldName = 0,
  kFieldFlags = 26,
  kDisplayFlags = 27,
  kRtfTextFileTextFlags = 28,
  kRtfTextFileDataSource = 29,
  kRtfTextFileDbNumber = 30,
  kRtfTextFileDbName = 31,
  kRtfTextFileDbLongLength = kRtfTextFileDbName + 8,
  kRtfTextFileFileName = 82,
  kOtherNames = 133,
  kColour = 137,
  kBackColour = 138,
  kOrgWidth = 139,
  kOrgHeight = 141,
};

unsigned FilePage(int unicode) { return unicode ? plat::CP_UTF8 : plat::CP_ACP; }

}  // namespace

void CFldRtfText::CopyUFieldIntoFileFormat(tagFIELD_FILE*, void* typePart, int unicode) {
  if (!typePart) return;
  auto* part = static_cast<std::uint8_t*>(typePart);
  savingUnicode_ = unicode;
  const unsigned page = FilePage(unicode);
  std::fill(part, part + fieldfile::kTypePartBytes, 0);
  const std::string name = plat::FromUtf16(View(rec_.name), page);
  std::memcpy(part + kRtfTextFileFieldName, name.data(), std::min<std::size_t>(name.size(), 13));
  part[kFieldFlags] = std::uint8_t((rt_.fieldFlags & 0x7F) | (rec_.backSide ? 0x80 : 0));
  part[kDisplayFlags] = std::uint8_t((rt_.displayFlags & 0xFC) | (rec_.prePrinted ? 1 : 0) | (rec_.locked ? 2 : 0));
  part[kRtfTextFileTextFlags] = rt_.textFlags;
  part[kRtfTextFileDataSource] = std::uint8_t(rt_.dataSource);
  part[kRtfTextFileDbNumber] = rt_.databaseNumber;
  if (rt_.dataSource == kDataDatabase) {
    const std::string dbName = plat::FromUtf16(View(rt_.dbFieldName), page);
    if (dbName.size() > kRtfTextFileInlineNameBytes)
      plat::PutLe32(part + kRtfTextFileDbName, multifile::kLongNameMarker);  // the long data writer adds the length
    else
      std::memcpy(part + kRtfTextFileDbName, dbName.data(), dbName.size());
  } else {
    rt_.dbFieldName[0] = 0;
  }
  const std::string fileName = plat::FromUtf16(View(rt_.textFileName), page);
  std::memcpy(part + kRtfTextFileFileName, fileName.data(), std::min(fileName.size(), kRtfTextFileNameBytes));
  part[kColour] = rec_.headNumber;
  part[kBackColour] = rec_.headNumberBK;
  plat::PutLe16(part + kOrgWidth, rt_.originalWidth);
  plat::PutLe16(part + kOrgHeight, rt_.originalHeight);
}

int CFldRtfText::SaveInFile_LongData_DbName_OtherFieldNames(void* file, void* recordTable, int index, long* offset) {
  if (!file || !recordTable || index < 0 || !offset || *offset < 0) return 0;
  std::uint8_t* part = fieldfile::TypePartOfEntry(recordTable, index);
  auto fail = [&] {
    if (CAppIf* app = label_ ? label_->GetAppIf() : nullptr) app->ShowFieldMessage(u"rtftext:write", rec_.name);
    return 0;
  };
  // The RTF bytes without their terminator, their count as the entry's long data length.
  const std::string rtf = Content();
  if (!rtf.empty()) {
    std::uint32_t position = std::uint32_t(*offset);
    if (!CFileIO::WriteLongMultiLineOtherFields(file, &position, rtf.data(), int(rtf.size()))) return fail();
    auto* entry = static_cast<std::uint8_t*>(recordTable) + std::size_t(index) * fieldfile::kEntryBytes;
    plat::PutLe32(entry + 6, std::uint32_t(rtf.size()));
    *offset = long(position);
  }
  const bool longName = plat::Le32(part + kRtfTextFileDbName) == multifile::kLongNameMarker;
  const bool others = rt_.dataSource == kDataOtherFields;
  std::string block;
  if (longName) {
    longdata::Parts parts;
    parts.kind1 = plat::FromUtf16(View(rt_.dbFieldName), FilePage(savingUnicode_));
    const std::vector<std::uint8_t> built = longdata::Build(parts);
    block.assign(built.begin(), built.end());
  }
  std::uint32_t othersAt = 0;
  if (!PrpFieldSaveMultiTextCommon(file, recordTable, index, offset, block.empty() ? nullptr : &block,
                                   part + kRtfTextFileDbName, others ? &othersAt : nullptr, rt_.otherFieldNames,
                                   savingUnicode_))
    return fail();
  if (others) plat::PutLe32(part + kOtherNames, othersAt);
  return 1;
}

void CFldRtfText::InitializeUFieldFromFileFormat(const tagFIELD_FILE* record, long longDataOffset, long,
                                                 int unicode) {
  if (!record) return;
  const std::uint8_t* part = record->entry + fieldfile::kEntryRecordOffset + fieldfile::kTypePartOffset;
  const unsigned page = FilePage(unicode);
  auto wide = [&](const std::string& s) { return plat::ToUtf16(s, page); };
  if (!rec_.name[0]) Store(rec_.name, wide(fieldfile::TextUpTo(part + kRtfTextFileFieldName, 14)));
  Store(rt_.textFileName, wide(fieldfile::TextUpTo(part + kRtfTextFileFileName, kTextBytes)));
  rt_.fieldFlags = part[kFieldFlags] & 0x7F;
  rec_.backSide = (part[kFieldFlags] & 0x80) ? 1 : 0;
  rt_.displayFlags = part[kDisplayFlags] & 0xFC;
  rec_.prePrinted = part[kDisplayFlags] & 1;
  rec_.locked = (part[kDisplayFlags] >> 1) & 1;
  rt_.textFlags = part[kRtfTextFileTextFlags];
  rt_.dataSource = char(part[kRtfTextFileDataSource]);
  rt_.databaseNumber = part[kRtfTextFileDbNumber];
  rec_.headNumber = part[kColour];
  rec_.headNumberBK = part[kBackColour];
  rt_.originalWidth = plat::Le16(part + kOrgWidth);
  rt_.originalHeight = plat::Le16(part + kOrgHeight);

  const std::uint32_t textBytes = std::min(plat::Le32(record->entry + 6), record->dataLength);
  const std::uint16_t nameLength = plat::Le16(part + kRtfTextFileDbLongLength);
  if (plat::Le32(part + kRtfTextFileDbName) == multifile::kLongNameMarker && nameLength) {
    const auto name = multifile::ReadLongColumnName(*record, longDataOffset, textBytes, nameLength);
    if (!name) return;
    Store(rt_.dbFieldName, wide(name->substr(0, kLongNameBytes)));
  } else {
    Store(rt_.dbFieldName, wide(fieldfile::TextUpTo(part + kRtfTextFileDbName, kTextBytes)));
  }
  if (rt_.dataSource == kDataOtherFields) {
    std::string names;
    ReadMultiOtherField(record, names, kLongNameBytes, plat::Le32(part + kOtherNames));
    Store(rt_.otherFieldNames, wide(names).substr(0, kRtfSourceNameChars - 1));
  }
  multifile::WhiteBackgroundOnce(*this, rt_.displayFlags, kRtfBackgroundSet);
  MultiLineDeleteObject();
  if (record->data && textBytes)
    SetContent(StoredRtfFromBytes(fieldfile::TextUpTo(record->data, textBytes), page));
}
