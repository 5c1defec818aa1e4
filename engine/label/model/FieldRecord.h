// The common record every field carries: name, box, rotation, type, flags and colours.
#pragma once
#include <cstdint>

#include "platform/gdi/GdiTypes.h"
#include "platform/memory/GlobalMem.h"

constexpr int kFieldNameChars = 100;  // terminator included
constexpr int kFieldIdChars = 101;
constexpr int kFieldCommentChars = 101;

// Field type numbers.
enum FieldType : std::uint16_t {
  kFieldText = 1,
  kFieldBarcode = 2,
  kFieldAutonumText = 3,
  kFieldNone = 4,
  kFieldGraphic = 5,
  kFieldAutonumBarcode = 6,
  kFieldMultiLineText = 7,
  kFieldRectangle = 8,
  kFieldLine = 9,
  kFieldPdf417 = 10,
  kFieldDatamatrix = 11,
  kFieldCircle = 12,
  kFieldCodablock = 13,
  kFieldQrCode = 14,
  kFieldMaxiCode = 15,
  kFieldMagStripe = 16,
  kFieldRfId = 17,
  kFieldRtfText = 18,
};

// Where a field's content comes from (its data type character).
constexpr char kDataFixed = ' ';
constexpr char kDataOperator = '!';
constexpr char kDataOtherFields = '"';
constexpr char kDataDatabase = '#';
constexpr char kDataDatabase2 = '$';
constexpr char kDataVariable = '%';

struct tagFIELD {
  std::uint8_t valid;
  std::uint8_t skipDisplay;
  char16_t name[kFieldNameChars];
  char16_t driverId[kFieldIdChars];
  char16_t comment[kFieldCommentChars];
  std::uint8_t printDisabled;
  std::uint8_t locked;
  std::uint8_t prePrinted;
  std::uint8_t backSide;
  RECT box;
  std::uint16_t fieldType;
  // 0..3 quarter turns; negative: a free angle in bits 2 to 10.
  std::int16_t rotation;
  std::uint8_t fontNameFlags;
  plat::HGLOBAL dataObject;  // owned by the field class that made it
  HBITMAP rotatedBitmap;     // owned by the field
  std::int32_t hiliteActive;
  std::int32_t savedBkMode;
  COLORREF savedBkColor;
  COLORREF savedTextColor;
  std::uint8_t headNumber;
  std::uint8_t headNumberBK;
  std::uint8_t colorMarker;
  COLORREF foreColor;
  COLORREF backColor;
};
