// The older barcode record that the label hands a driver with sub-code 33: the barcode's
// flags, its format and content as 8-bit ANSI text (at most 49 characters each), its type
// at byte 173 and its sizes and option bytes. Byte-packed: drivers read it by offset.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct tagOLD_LABEL_BARCODE {
  std::uint8_t hibcFlags;
  std::uint8_t counterFlags;
  std::uint8_t displayFlags;
  char format[85];
  char content[85];
  std::uint16_t barType;
  std::uint16_t barHeight;    // 0.1 mm
  std::uint16_t moduleWidth;  // 300 + narrow bar width in printer dots
  std::uint16_t ratio;
  std::uint16_t alignment;
  std::uint8_t includeCheckDigit;
  std::uint8_t printAsBitmap;
  std::uint8_t options;
  std::uint8_t separatorHeight;
  std::uint8_t segmentsPerRow;
  std::uint8_t upcCheckDigitPos;
  std::uint8_t upcNumberSystemPos;
  std::uint8_t showQuietZones;
};
#pragma pack(pop)
static_assert(offsetof(tagOLD_LABEL_BARCODE, barType) == 173);
constexpr int kOldBarcodeTextChars = 49;
