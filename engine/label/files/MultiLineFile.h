// The binary label file's steps that the fields holding a text and names share (the
// multi-line and rich-text fields, Codablock F): the long column name kept after the text,
// saving the text with a long column name and the source names, and the background a read
// field starts with; and the long name a place of the symbol fields' type parts points at.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

class CField;
struct tagFIELD_FILE;

namespace multifile {

// The value a type part holds in place of a column name too long for it.
constexpr std::uint32_t kLongNameMarker = 0x12345678;

// The long column name kept in the long data block of length bytes after the field's text
// (textBytes); nothing when the block is not whole or holds none.
std::optional<std::string> ReadLongColumnName(const tagFIELD_FILE& record, long longDataOffset,
                                              std::uint32_t textBytes, std::uint16_t length);

// Where a name's place in the type part keeps, beside the marker, its long-data block's
// length and the file offset it starts at (as fieldlongwrite::WriteLongName puts them).
constexpr std::size_t kPlaceBlockLength = 8, kPlaceBlockStart = 10;
// The long name of a place that holds the marker: the block the place points at; nothing
// when the block is not whole or holds none.
std::optional<std::string> ReadLongNameOfPlace(const tagFIELD_FILE& record, const std::uint8_t* place);

// Where a type part keeps the column name (or the marker) and the source names' offset.
struct NameSlots {
  int columnName;
  int sourceNames;
};
// Saves field's text, its column name (when the type part of entry index holds the marker)
// and, when sources, the source names as long data; the source names' offset goes to its
// slot. On a failed write the host shows failure and the answer is 0.
int SaveTextAndNames(CField& field, void* file, void* recordTable, int index, long* offset, NameSlots slots,
                     const char16_t* columnName, bool sources, const char16_t* sourceNames, int unicode,
                     const char16_t* failure);

// A field read from a file is given a white background once (bit of flags remembers it),
// and whenever both of its colours are 0.
void WhiteBackgroundOnce(CField& field, std::uint8_t& flags, std::uint8_t bit);

}  // namespace multifile
