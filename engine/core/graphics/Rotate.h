// Quarter turns of bitmaps, and the geometry of turning fields with their label or in place.
// The label's walk over its fields (undo points, selection, host notices) uses these.
#pragma once
#include "platform/gdi/GdiTypes.h"

class CRotate {
 public:
  CRotate(void* labelData, void* label) : labelData_(labelData), label_(label) {}
  virtual ~CRotate() = default;

  // A new bitmap a quarter turn clockwise; the given one is deleted. Null when no DIB can be made.
  static HBITMAP RotateGivenBitmap(HBITMAP bmp);
  // The same for monochrome bitmaps, on their bit rows; the given bitmap itself on failure.
  static HBITMAP RotateBWbitmap90Degrees(HBITMAP bmp);
  // Moves 24-bit pixels for a quarter turn: source (x, DIB row r) to destination column r,
  // DIB row (source width - 1 - x). Row sizes in bytes; nothing is read or written past them.
  static void RotateDibRGBColorBits90(std::uint8_t* dst, const std::uint8_t* src, int srcHeight, int srcWidth,
                                      std::size_t dstRowBytes, std::size_t srcRowBytes);

  // Rotation words: 0..3 quarter turns, or bit 15 with the degrees in bits 2 to 10.
  static bool IsSmallAngle(WORD word) { return (word & 0x8000) != 0; }
  static int SmallAngle(WORD word) { return (word >> 2) & 0x1FF; }
  static WORD SmallAngleWord(int degrees) { return WORD(0x8000 | ((degrees % 360) << 2)); }
  // Adds 90 degrees to a small-angle word (quarter-turn bits cleared); others unchanged.
  static WORD AdjustSmallRotatedAngle(WORD word);

  // A field's part of turning the whole label. `turnsBitmap` tells whether the field's own
  // bitmap is turned instead of its word (bitmap fields and small-angle fields whose data
  // type is not "#"). The box is in actual units within a label of W x H.
  static void HalfTurnBox(RECT* box, int labelWidth, int labelHeight);
  static void QuarterTurnBox(RECT* box, int labelHeight);
  static bool TurnsBitmap(int fieldType, WORD word, char dataType);
  static WORD HalfTurnWord(int fieldType, WORD word, char dataType);
  static WORD QuarterTurnWord(int fieldType, WORD word, char dataType);
  // The box of a field turned in place by a quarter turn about its centre.
  static void InPlaceTurnBox(RECT* box);

 private:
  void* labelData_;
  void* label_;
  int smallAngle_ = 0;
};
