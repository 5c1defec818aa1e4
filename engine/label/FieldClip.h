// The clipboard object of a field: a 12-byte head (field type, long data length, type-part
// length), the 720-byte common record, then the field class's long data and type part.
// Little-endian, written and read field by field; the undo store keeps the same objects.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/label/FieldRecord.h"
#include "platform/memory/GlobalMem.h"

namespace fieldclip {

constexpr std::size_t kHeadBytes = 12;
constexpr std::size_t kRecordBytes = 720;
constexpr std::size_t kFixedBytes = kHeadBytes + kRecordBytes;  // 732
// Where the record keeps the data object and the rotated bitmap (a block token, or 0).
constexpr std::size_t kDataObjectOffset = 636;
constexpr std::size_t kRotatedBitmapOffset = 640;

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

}  // namespace fieldclip
