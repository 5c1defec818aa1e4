// The magnetic-stripe field in the binary label file (its record part, the content block as
// long data and the long source names after it) and in the clipboard.
#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/core/hostif/AppIf.h"
#include "engine/fields/FldMagStripe.h"
#include "engine/label/files/FieldClip.h"
#include "engine/label/files/FieldFileForm.h"
#include "engine/label/model/Label.h"
#include "engine/label/files/LabelFileIO.h"
#include "engine/label/files/LongData.h"
#include "platform/ByteOrder.h"
#include "platform/text/Codepage.h"

using magstripe::kTracks;

namespace {

enum MagStripeFileOffset : int {
  kMagStripeFileFlags = 14,
  kWord = 15,
  kMagStripeFileFlags2 = 17,
  kEnabled = 18,
  kMagStripeFileSource = 21,
  kMagStripeFileIso = 24,
  kMagStripeFileHex = 27,
  kSingleStripe = 137,
};
struct NameSlot {
  int offset, size;
};
constexpr NameSlot kNameSlots[kTracks] = {{30, 41}, {71, 25}, {96, 41}};
constexpr std::uint8_t kMagStripeFileBackSideBit = 0x80, kMagStripeFileLockedBit = 0x10, kMagStripeFilePrePrintedBit = 0x01;
constexpr std::size_t kLongNameChars = 26;
constexpr int kLongLengthOffset = 8;  // of the long data header in a name slot

unsigned FileCodePage(int unicode) { return unicode ? plat::CP_UTF8 : plat::CP_ACP; }

void TellFailure(CLabel* label, const char16_t* text, const char16_t* name) {
  if (CAppIf* app = label ? label->GetAppIf() : nullptr) app->ShowFieldMessage(text, name);
}

}  // namespace

// --- Binary file form ---

void CFldMagStripe::CopyUFieldIntoFileFormat(tagFIELD_FILE*, void* typePart, int mode) {
  if (!typePart) return;
  auto* part = static_cast<std::uint8_t*>(typePart);
  std::memset(part + kMagStripeFileFlags, 0, magstripe::kRecordBytes - kMagStripeFileFlags);
  part[kMagStripeFileFlags] =
      std::uint8_t((mag_.flags & ~kMagStripeFileBackSideBit) | (rec_.backSide ? kMagStripeFileBackSideBit : 0));
  plat::PutLe16(part + kWord, mag_.word);
  part[kMagStripeFileFlags2] =
      std::uint8_t((mag_.flags2 & ~(kMagStripeFileLockedBit | kMagStripeFilePrePrintedBit)) |
                   (rec_.locked ? kMagStripeFileLockedBit : 0) | (rec_.prePrinted ? kMagStripeFilePrePrintedBit : 0));
  for (int t = 0; t < kTracks; ++t) {
    part[kEnabled + t] = mag_.enabled[t];
    part[kMagStripeFileSource + t] = mag_.source[t];
    part[kMagStripeFileIso + t] = mag_.iso[t];
    part[kMagStripeFileHex + t] = mag_.hex[t];
    const std::u16string_view wide(mag_.sourceName[t]);
    const std::string name = plat::FromUtf16(wide, FileCodePage(mode));
    const NameSlot slot = kNameSlots[t];
    pendingNames_[t].clear();
    if (wide.size() >= kLongNameChars || name.size() > std::size_t(slot.size)) {
      // the name goes after the content; its slot holds the long data header
      plat::PutLe32(part + slot.offset, labelfile::kLongNameMarker);
      longdata::Parts parts;
      parts.kind1 = name;
      const std::vector<std::uint8_t> block = longdata::Build(parts);
      pendingNames_[t].assign(block.begin(), block.end());
    } else {
      std::memcpy(part + slot.offset, name.data(), name.size());
    }
  }
  part[kSingleStripe] = mag_.singleStripe;
}

int CFldMagStripe::SaveInFile_LongData_DbName_OtherFieldNames(void* file, void* recordTable, int index,
                                                             long* offset) {
  if (!file || !recordTable || !offset || *offset < 0 || index < 0) return 0;
  auto* entry = static_cast<std::uint8_t*>(recordTable) + std::size_t(index) * fieldfile::kEntryBytes;
  std::uint32_t position = std::uint32_t(*offset);
  if (rec_.dataObject) {
    const std::size_t size = plat::GlobalSize(rec_.dataObject);
    const void* bytes = plat::GlobalLock(rec_.dataObject);
    const bool written = bytes && CFileIO::WriteLongMultiLineOtherFields(file, &position, bytes, int(size));
    plat::GlobalUnlock(rec_.dataObject);
    if (!written) {
      TellFailure(label_, u"MagStripe:write", rec_.name);
      return 0;
    }
    plat::PutLe32(entry + 6, std::uint32_t(size));
  }
  for (int t = 0; t < kTracks; ++t) {
    std::string block;
    block.swap(pendingNames_[t]);
    std::uint8_t* slot = entry + fieldfile::kEntryRecordOffset + fieldfile::kTypePartOffset + kNameSlots[t].offset;
    if (!block.empty() && !CFileIO::WriteLongFieldnameData(file, slot, block, &position)) return 0;
  }
  *offset = long(position);
  return 1;
}

void CFldMagStripe::InitializeUFieldFromFileFormat(const tagFIELD_FILE* record, long longDataOffset, long longDataSize,
                                                   int mode) {
  if (!record) return;
  const std::uint8_t* part = record->entry + fieldfile::kEntryRecordOffset + fieldfile::kTypePartOffset;
  rec_.backSide = (part[kMagStripeFileFlags] & kMagStripeFileBackSideBit) ? 1 : 0;
  mag_.flags = std::uint8_t(part[kMagStripeFileFlags] & ~kMagStripeFileBackSideBit);
  mag_.word = plat::Le16(part + kWord);
  rec_.locked = (part[kMagStripeFileFlags2] & kMagStripeFileLockedBit) ? 1 : 0;
  rec_.prePrinted = (part[kMagStripeFileFlags2] & kMagStripeFilePrePrintedBit) ? 1 : 0;
  mag_.flags2 = std::uint8_t(part[kMagStripeFileFlags2] & ~(kMagStripeFileLockedBit | kMagStripeFilePrePrintedBit));
  mag_.singleStripe = part[kSingleStripe];
  // long source names follow the content block, in track order
  std::uint64_t next = std::uint64_t(longDataOffset < 0 ? 0 : longDataOffset) + plat::Le32(record->entry + 6);
  for (int t = 0; t < kTracks; ++t) {
    mag_.enabled[t] = part[kEnabled + t];
    mag_.source[t] = part[kMagStripeFileSource + t];
    mag_.iso[t] = part[kMagStripeFileIso + t];
    mag_.hex[t] = part[kMagStripeFileHex + t];
    const NameSlot slot = kNameSlots[t];
    const std::uint8_t* at = part + slot.offset;
    std::string name;
    if (plat::Le32(at) == labelfile::kLongNameMarker) {
      const std::uint16_t length = plat::Le16(at + kLongLengthOffset);
      if (record->file && next + length <= record->fileLength) {
        longdata::Parts parts;
        parts.kind1 = std::string();
        longdata::Split(record->file + next, length, parts);
        name = *parts.kind1;
      }
      next += length;
    } else {
      const char* p = reinterpret_cast<const char*>(at);
      name.assign(p, std::find(p, p + slot.size, '\0'));
    }
    std::u16string wide = plat::ToUtf16(name, FileCodePage(mode));
    wide.resize(std::min<std::size_t>(wide.size(), magstripe::kNameChars - 1));
    std::fill(std::begin(mag_.sourceName[t]), std::end(mag_.sourceName[t]), u'\0');
    std::copy(wide.begin(), wide.end(), mag_.sourceName[t]);
  }
  if (record->data && longDataSize > 0) {
    plat::HGLOBAL block = plat::GlobalAlloc(plat::GHND, magstripe::kContentBytes);
    if (auto* bytes = block ? static_cast<std::uint8_t*>(plat::GlobalLock(block)) : nullptr) {
      std::memcpy(bytes, record->data, std::min<std::size_t>(std::size_t(longDataSize), magstripe::kContentBytes));
      plat::GlobalUnlock(block);
      FreeContent();
      rec_.dataObject = block;
    }
  }
}

// --- Clipboard form ---

void CFldMagStripe::PasteField(const tagCLIP_FIELD* record) {
  if (!record) return;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(record);
  fieldclip::Head head;
  if (!fieldclip::ReadHead(bytes, std::numeric_limits<std::size_t>::max() / 4, &head) ||
      head.fieldType != kFieldMagStripe || head.typePartLength < magstripe::kClipBytes)
    return;
  plat::HGLOBAL content = nullptr;
  if (head.longDataLength) {
    content = plat::GlobalAlloc(plat::GHND, std::max<std::size_t>(head.longDataLength, magstripe::kContentBytes));
    auto* out = content ? static_cast<std::uint8_t*>(plat::GlobalLock(content)) : nullptr;
    if (!out) {
      if (content) plat::GlobalFree(content);
      TellFailure(label_, u"paste magstripe:galloc", rec_.name);
      return;
    }
    std::memcpy(out, bytes + fieldclip::kFixedBytes, head.longDataLength);
    plat::GlobalUnlock(content);
  }
  FreeContent();
  fieldclip::ReadRecord(rec_, bytes + fieldclip::kHeadBytes);
  rec_.dataObject = content;
  magstripe::ReadBlock(bytes + fieldclip::kFixedBytes + head.longDataLength, mag_);
  ClearFieldNameIfAlreadyExists(rec_.name);
}
