// The clipboard object of a field: a 12-byte head (field type, long data length, type-part
// length), the 720-byte common record, then the field class's long data and type part.
// Little-endian, written and read field by field; the undo store keeps the same objects.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/label/model/FieldRecord.h"
#include "platform/memory/GlobalMem.h"

class CLabel;

namespace fieldclip {

constexpr std::size_t kHeadBytes = 12;
constexpr std::size_t kRecordBytes = 720;
constexpr std::size_t kFixedBytes = kHeadBytes + kRecordBytes;  // 732
// Where the record keeps the data object and the rotated bitmap (a block token, or 0).
constexpr std::size_t kDataObjectOffset = 636;
constexpr std::size_t kRotatedBitmapOffset = 640;
// Where the record keeps the field's rectangle: left, top, right, bottom (32-bit each).
constexpr std::size_t kBoxOffset = 612;

struct Head {
  std::uint32_t fieldType = 0;
  std::uint32_t longDataLength = 0;
  std::uint32_t typePartLength = 0;
};

void WriteHead(std::uint8_t* block, const Head& head);
// The head of a block of size bytes; false when its parts run past the block.
bool ReadHead(const std::uint8_t* block, std::size_t size, Head* head);

// The common record at its offset in the object (after the head).
void WriteRecord(std::uint8_t* record, const tagFIELD& field);
// Reads the common members; the receiving field keeps its own data object and bitmap.
void ReadRecord(tagFIELD& field, const std::uint8_t* record);

// A zeroed block of kFixedBytes: a field with no long data.
plat::HGLOBAL MakeNoneLongDataField();
// A new block of kFixedBytes plus the bytes of data, placed after the first kFixedBytes;
// data is freed in every case. Null when data is no live block or memory is short.
plat::HGLOBAL MakeTxtBarCommon(plat::HGLOBAL data, long* length);

// The object of a field whose long data is its content block: the block copied into a new
// *content (null when it has none), then the type part into part. False, with nothing
// changed, when the object is short or memory is (the host told with message).
bool ReadContentAndPart(const std::uint8_t* object, void* part, std::size_t partBytes, plat::HGLOBAL* content,
                        CLabel* label, const char16_t* message, const char16_t* name);

// Grows the object block by bytes and locks it; *part points at the new bytes. When memory
// is short the object is freed, the host is told (when label is given) and null returned.
plat::HGLOBAL GrowForTypePart(plat::HGLOBAL block, std::size_t bytes, std::uint8_t** part, CLabel* label,
                              const char16_t* name);

// A field's type part appended to its clipboard object: write fills the bytes; *size gets
// their count. Null (and the object freed) when there is no object or memory is short.
template <class Write>
plat::HGLOBAL AppendTypePart(plat::HGLOBAL block, std::size_t bytes, Write&& write, long* size,
                             CLabel* label = nullptr, const char16_t* name = nullptr) {
  if (size) *size = 0;
  if (!block) return nullptr;
  std::uint8_t* part = nullptr;
  plat::HGLOBAL grown = GrowForTypePart(block, bytes, &part, label, name);
  if (!grown) return nullptr;
  write(part);
  plat::GlobalUnlock(grown);
  if (size) *size = long(bytes);
  return grown;
}

}  // namespace fieldclip
