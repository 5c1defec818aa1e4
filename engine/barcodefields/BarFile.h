// The 153-byte type part of a linear barcode field's record in the binary label file,
// written and read byte by byte in little-endian, and the long data block that carries
// what does not fit it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/label/barcode/BarRecord.h"
#include "engine/label/model/FieldRecord.h"

namespace barfile {

constexpr int kRecordBytes = 153;
constexpr std::uint32_t kLongDataMagic = 0x12345678;
constexpr int kBarLongHeader = 133;      // where a barcode's long data header stands
constexpr int kCounterLongHeader = 106;  // a counter barcode's, inside the content area

// Offsets of the type part.
enum Offset : int {
  kName = 0,
  kFlags = 14,
  kFormat = 15,
  kContent = 65,
  kDataSource = 115,
  kFontSize = 116,
  kBarType = 117,
  kBarHeight = 119,
  kModuleWidth = 121,
  kRatio = 123,
  kDisplay = 125,
  kAlign = 126,
  kCheckDigit = 127,
  kAsBitmap = 128,
  kSeparator = 129,
  kSegments = 130,
  kOtherName = 133,
  kGroupSize = 133,
  kSetCounting = 135,
  kCounterType = 137,  // a counter's type in the two bytes older writers left free
  kStep = 139,
  kStepSign = 141,
  kNameTailMark = 142,
  kPrintIndex = 143,
  kCounterFlags = 145,
  kColorNumber = 146,
  kUpcCheckPos = 147,
  kUpcSystemPos = 148,
  kStartPos = 149,
  kQuietZones = 150,
  kDbNumber = 151,
  kOptions = 152,
};

// Writes the field into rec (kRecordBytes) and answers its long data block, empty when
// everything fits. Long data is used when the format or the content has 50 bytes or more,
// the field name more than 14, the name more than 9 (a counter barcode: any name), or the
// step is beyond 16 bits (its full value goes in the block as text). codePage is the
// file's 8-bit encoding (CP_UTF8 for the Unicode file).
std::vector<std::uint8_t> Write(std::uint8_t* rec, const tagLABEL_BARCODE& bar, const tagFIELD& field, bool counter,
                                unsigned codePage);

// Reads rec and the field's long data block (may be null) back. oldFile: a counter
// barcode of an older file gets a format from its content; digitChar is the digit format
// character of the set-up data.
void Read(tagLABEL_BARCODE& bar, tagFIELD& field, const std::uint8_t* rec, const std::uint8_t* longData,
          std::size_t longSize, bool counter, bool oldFile, unsigned codePage, char16_t digitChar);

}  // namespace barfile
