// The field base's services for texts that do not fit a field's record in the binary label
// file: reading its long data block and texts at file offsets, and writing them while the
// file is built.
#include <algorithm>
#include <string>

#include "engine/label/model/Field.h"
#include "engine/label/files/FieldFileForm.h"
#include "engine/label/files/LabelFileIO.h"
#include "engine/label/files/LongData.h"
#include "engine/label/files/LongDataFile.h"
#include "platform/ByteOrder.h"
#include "platform/text/Codepage.h"

namespace {

// Limits the text without its terminator, so up to 1001 bytes go to the file.
constexpr std::size_t kOtherTextBytes = 1000;

// The text in the file's 8-bit form, cut to at most maxBytes without splitting a UTF-8
// sequence.
std::string LongDataBytes(std::u16string_view text, int unicode, std::size_t maxBytes) {
  std::string out = unicode ? plat::Utf16ToUtf8(text) : plat::Utf16ToAnsi(text);
  if (out.size() > maxBytes) {
    std::size_t cut = maxBytes;
    // Steps back until out[cut] begins a character, which leaves only whole ones before it. If a
    // three-byte character starts at byte 999 and the limit is 1000, the cut falls at 999.
    if (unicode)
      while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    out.resize(cut);
  }
  return out;
}

}  // namespace

int CField::ReadLongData(const tagFIELD_FILE* record, longdata::Parts& out) {
  // A field without long data is no error: the result is 1 and out is left untouched.
  if (!record || !record->data || record->dataLength == 0) return 1;
  return longdata::Split(record->data, record->dataLength, out) ? 1 : 0;
}

int CField::ReadMultiOtherField(const tagFIELD_FILE* record, std::string& text, std::size_t capacity,
                                std::uint32_t offset) {
  text.clear();
  if (!record) return 1;
  return longdata::ReadMultiOtherField(record->file, record->file ? record->fileLength : 0, text, capacity, offset);
}

// Writes the block first and the text after it. A local position is moved along, and *offset takes
// it over only when both have succeeded, so a failure leaves the caller's offset unchanged.
int CField::PrpFieldSaveMultiTextCommon(void* file, void* /*recordTable*/, int /*index*/, long* offset,
                                        const std::string* block, std::uint8_t* recordPart,
                                        std::uint32_t* textOffset, const char16_t* text, int unicode) {
  if (!file || !offset || *offset < 0) return 0;
  std::uint32_t position = static_cast<std::uint32_t>(*offset);
  if (block && !block->empty()) {
    if (!recordPart || !CFileIO::WriteLongFieldnameData(file, recordPart, *block, &position)) return 0;
  }
  if (textOffset) {
    // A null text is written as an empty one, so a single zero byte still goes out and *textOffset
    // gets a valid place. A null textOffset means that no text is written.
    std::string bytes = LongDataBytes(text ? text : u"", unicode, kOtherTextBytes);
    bytes.push_back('\0');
    // Kept before the write, which moves position on past the text.
    const std::uint32_t at = position;
    if (!CFileIO::WriteLongMultiLineOtherFields(file, &position, bytes.data(), static_cast<int>(bytes.size())))
      return 0;
    *textOffset = at;
  }
  *offset = static_cast<long>(position);
  return 1;
}

// Writes up to three things in order: the field's content, the header block and the other text.
// Once the content is written *offset has moved past it, and stays there even if a later step
// fails.
int CField::PrpFieldSaveObjectCommon(void* file, void* recordTable, int index, long* offset,
                                     const char16_t* headerText, std::uint8_t* recordPart,
                                     std::uint32_t* textOffset, const char16_t* text, int unicode) {
  if (!file || !offset || *offset < 0) return 0;
  if (rec_.dataObject) {
    const auto* object = static_cast<const char16_t*>(plat::GlobalLock(rec_.dataObject));
    const std::size_t chars = plat::GlobalSize(rec_.dataObject) / sizeof(char16_t);
    // The search for the terminator ends at the block's size, so a content without one is taken
    // whole. A failed lock counts as empty content.
    std::u16string content(object ? object : u"", object ? std::find(object, object + chars, u'\0') - object : 0);
    plat::GlobalUnlock(rec_.dataObject);
    if (!content.empty()) {
      std::string bytes = unicode ? plat::Utf16ToUtf8(content) : plat::Utf16ToAnsi(content);
      bytes.push_back('\0');
      std::uint32_t position = static_cast<std::uint32_t>(*offset);
      // The table and index are tested first, so nothing is written that no entry could record.
      if (!recordTable || index < 0 ||
          !CFileIO::WriteLongMultiLineOtherFields(file, &position, bytes.data(), static_cast<int>(bytes.size())))
        return 0;
      auto* entry = static_cast<std::uint8_t*>(recordTable) + std::size_t(index) * fieldfile::kEntryBytes;
      // The length field of the entry head, as EntryLongDataLength reads it. It counts the
      // terminator, so "abc" gives 4; for empty content it is not touched.
      plat::PutLe32(entry + 6, static_cast<std::uint32_t>(bytes.size()));
      *offset = static_cast<long>(position);
    }
  }
  std::string block;
  if (headerText && *headerText) {
    longdata::Parts parts;
    // npos as the limit means the header text is never cut, unlike the other text.
    parts.kind1 = LongDataBytes(headerText, unicode, std::string::npos);
    const std::vector<std::uint8_t> built = longdata::Build(parts);
    block.assign(built.begin(), built.end());
  }
  return PrpFieldSaveMultiTextCommon(file, recordTable, index, offset, block.empty() ? nullptr : &block, recordPart,
                                     textOffset, text, unicode);
}
