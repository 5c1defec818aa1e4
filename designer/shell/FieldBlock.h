// The field block that carries fields between designer windows and processes: magic
// 0x77EE, the number of records and a stamp (32-bit little-endian each), then the fields'
// clipboard objects back to back. Any process can put a block on the clipboard, so it is
// read as a file format: every count and length is checked against the block's size before
// a byte of a record is used. Also the placement of pasted and dropped fields.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi/GdiTypes.h"

namespace designer::fieldblock {

inline constexpr std::uint32_t kMagic = 0x77EE;
inline constexpr std::size_t kHeaderBytes = 12;

// One field's clipboard object inside a block (not owned).
struct Record {
  const std::uint8_t* bytes = nullptr;
  std::size_t size = 0;
  int fieldType = 0;
};

struct Block {
  std::uint32_t stamp = 0;
  std::vector<Record> records;
};

// A field's clipboard object alone: its head's lengths must fit within size. The record
// spans exactly what its head says.
bool ReadRecord(const std::uint8_t* data, std::size_t size, Record* record);
// False, and *block left empty, when the first 16 bits are not the magic, the count does not
// fit the block, or any record runs past its end.
bool Read(const std::uint8_t* data, std::size_t size, Block* block);
// A block of the objects (each a whole clipboard object) with the stamp.
std::vector<std::uint8_t> Write(std::uint32_t stamp, const std::vector<std::vector<std::uint8_t>>& objects);

// The rectangle a record carries (label units), and the record's copy with another.
RECT RecordBox(const Record& record);
void SetRecordBox(std::vector<std::uint8_t>& object, const RECT& box);

// One paste step in label units for a view turned `rotation` quarter turns: towards the
// bottom right of the screen.
POINT PasteStep(int rotation);
// The box moved by `steps` paste steps and kept inside a label of width by height: past the
// right (bottom) edge it is shifted back by the excess plus 1, then a left (top) edge below 0
// is brought to 1. Sums that would leave the 32-bit range are held at its ends.
RECT PlacePasted(const RECT& box, int steps, int rotation, int width, int height);
// A box of w by h centred on a point of the label, then kept inside it: a left or top at or
// below 0 is brought to 0, a right or bottom at or past width - 1 (height - 1) back to it.
RECT PlaceDropped(POINT centre, int w, int h, int width, int height);

}  // namespace designer::fieldblock
