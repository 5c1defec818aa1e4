// The common part of a field's 191-byte record in the old binary label file and of its
// 201-byte field table entry, little-endian, written and read byte by byte.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/label/model/FieldRecord.h"

// A field table entry as the field classes see it: the 201 bytes of the entry and, while
// a file is read, the field's variable-length data read from the file (null when none) and
// the whole file, for texts at offsets of the type part (null when not at hand).
struct tagFIELD_FILE {
  std::uint8_t entry[201];
  const std::uint8_t* data;
  std::uint32_t dataLength;
  const std::uint8_t* file;
  std::uint32_t fileLength;
};

namespace fieldfile {

constexpr int kRecordBytes = 191;  // tagLBL_FIELD
constexpr int kEntryBytes = 201;   // tagFIELD_FILE: type, long data offset and length, record
constexpr int kEntryRecordOffset = 10;
constexpr int kTypePartOffset = 2;
constexpr int kTypePartBytes = 153;
constexpr int kTtNameBytes = 12;
constexpr std::uint8_t kRgbColorMarker = 0xA5;

// The type part of the entry at index in a table of field table entries.
std::uint8_t* TypePartOfEntry(void* recordTable, int index);
// An 8-bit text of at most n bytes, up to its first zero byte.
std::string TextUpTo(const std::uint8_t* p, std::size_t n);
std::string_view BytesUpTo(const std::uint8_t* p, std::size_t n);
// A text in the 8-bit form of a label file (UTF-8 in a Unicode file, else the ANSI code
// page), and back.
std::string FileBytes(std::u16string_view text, int unicode);
std::u16string FileText(std::string_view bytes, int unicode);

// Writes the common members of field into rec (kRecordBytes); the type part is the field
// class's and is left as it is.
void WriteCommon(std::uint8_t* rec, const tagFIELD& field);
// Reads the common members from a field table entry (kEntryBytes); the field type comes
// from the entry's head, not from the record.
void ReadCommon(tagFIELD& field, const std::uint8_t* entry);

void WriteEntryHead(std::uint8_t* entry, std::uint16_t fieldType, std::uint32_t longDataOffset,
                    std::uint32_t longDataLength);
std::uint32_t EntryLongDataOffset(const std::uint8_t* entry);
std::uint32_t EntryLongDataLength(const std::uint8_t* entry);

// Stores a TrueType font name already converted to 8-bit: its first 12 bytes, a check byte
// over all of its bytes (8-bit sum OR 0x80), and the stored-name flag.
void PutTrueTypeName(std::uint8_t* rec, std::string_view converted);
std::string GetTrueTypeName(const std::uint8_t* rec);

// The name a pasted field keeps when another field already has it ("$$7" becomes "$$8",
// any other name is emptied); an untaken name stays.
std::u16string PastedFieldName(std::u16string_view name, bool taken);

// Text alignment between the label format codes (1561 to 1564) and the internal values.
int InternalAlignValueFromLabelFormatValue(int value);
int LabelFormatValueFromInternalAlignValue(int value);

}  // namespace fieldfile
