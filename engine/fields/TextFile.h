// The 146-byte type part of a single-line text field's record in the binary label file,
// written and read byte by byte in little-endian, and the long data block that carries what
// does not fit it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fields/TextRecord.h"
#include "engine/label/model/FieldRecord.h"

namespace textfile {

constexpr int kRecordBytes = 146;
constexpr std::uint32_t kLongDataMagic = 0x12345678;
constexpr int kTextLongHeader = 125;     // a plain text field's long data header
constexpr int kCounterLongHeader = 106;  // a counter text field's, inside the content area

// Offsets of the type part.
enum Offset : int {
  kName = 0,
  kTextFlags = 14,
  kFormat = 15,
  kContent = 65,
  kDataSource = 115,
  kDbNumber = 116,
  kAlign = 117,
  kStyle = 119,
  kWidth = 121,
  kFontId = 123,
  kFontPoints = 124,
  kDataName = 125,
  kGroupSize = 125,
  kSetCounting = 127,
  kCounterType = 129,  // a counter's type in the two bytes older writers left free
  kStep = 131,
  kStepSign = 133,
  kHeight = 135,
  kInterspace = 137,
  kFit = 139,
  kAutoIndex = 139,
  kOptions = 141,
  kForeColor = 142,
  kStartPos = 143,
  kStyleFlags = 144,
  kBackColor = 145,
};

// The end of a database name of 10 to 24 characters stands here in records of older
// writers (the first 10 at kDataName).
constexpr int kDataNameTail = 49;

// The 8-bit encodings of a record: one for the content, one for every other text (the
// older file keeps the content in the code page of the field's font).
struct CodePages {
  unsigned text;
  unsigned content;
};

// Writes the field into rec (kRecordBytes) and answers its long data block, empty when
// everything fits. The code pages are the file's 8-bit encodings (CP_UTF8 for the Unicode
// file). Long data is used when the format or the content has 50 bytes or more, the field
// name more than 14, a data name of 10 characters or more (a counter: any name).
std::vector<std::uint8_t> Write(std::uint8_t* rec, const tagLABEL_TEXT& text, const tagFIELD& field, bool counter,
                                CodePages codePages);

// Reads rec and the field's long data block (may be null) back. whiteIndex is the
// printer's white, given to records without the colour-index mark; digitChar the digit
// format character of the set-up data (a counter's format made from its content).
void Read(tagLABEL_TEXT& text, tagFIELD& field, const std::uint8_t* rec, const std::uint8_t* longData,
          std::size_t longSize, bool counter, CodePages codePages, std::uint8_t whiteIndex, char16_t digitChar);

// A counter's format made from a content that came without one: the content with its first
// run of digits replaced by the digit format character.
std::u16string CounterFormatFromContent(std::u16string_view content, char16_t digitChar);

}  // namespace textfile
