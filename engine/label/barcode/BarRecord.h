// What a linear barcode field (barcode or counter barcode) holds besides the common field
// record: one block without pointers, copied whole by clones, copies and the clipboard.
#pragma once
#include <cstdint>

constexpr int kBarTextChars = 301;    // format, content and name, terminator included
constexpr int kBarPromptChars = 101;  // printer prompt text, terminator included

// Bits of tagLABEL_BARCODE::hibcFlags.
enum BarHibcFlag : std::uint8_t {
  kHibcLicForm = 0x01,  // clear: EAN form
  kHibcPrimary = 0x02,
  kHibcPriSec = 0x04,
  kHibcData = 0x08,
  kFromDatabase = 0x40,  // copied from a database-fed field
};

// Bits of tagLABEL_BARCODE::counterFlags.
enum BarCounterFlag : std::uint8_t {
  kCntUpdateToDisk = 0x01,
  kCntGlobal = 0x02,
  kCntClearOnTime = 0x04,
  kCntLogData = 0x08,
  kCntPrinterVariable = 0x40,
  kCntFixedLength = 0x80,
};

// Bits of tagLABEL_BARCODE::displayFlags.
enum BarDisplayFlag : std::uint8_t {
  kDispHumanReadable = 0x01,
  kDispMirror = 0x02,
  kDispInverse = 0x04,
  kDispKeepSize = 0x08,
};

// Bit of tagLABEL_BARCODE::longDataFlags.
constexpr std::uint32_t kLongPrinterVariable = 0x02;

constexpr std::uint16_t kSetCountingOn = 55;
constexpr std::uint16_t kSetCountingOff = 54;

// Ratio codes (wide to narrow).
enum BarRatio : std::uint16_t { kRatio3to1 = 200, kRatio5to2 = 201, kRatio2to1 = 202, kRatio7to3 = 203 };

struct tagLABEL_BARCODE {
  std::uint8_t hibcFlags;
  std::uint8_t counterFlags;
  std::uint8_t displayFlags;
  char16_t format[kBarTextChars];   // the data mask
  char16_t content[kBarTextChars];  // check places included when check digits are on
  char dataSource;                  // ' ', '!', '"', '#', '$' or '%'
  std::uint16_t textFontSize;       // points, DataBar human-readable text
  std::uint16_t barType;
  std::uint16_t barHeight;    // 0.1 mm
  std::uint16_t moduleWidth;  // 300 + narrow bar width in printer dots
  std::uint16_t ratio;
  std::uint16_t alignment;  // 0 left, 1 centre, 2 right
  std::uint8_t includeCheckDigit;
  std::uint8_t printAsBitmap;
  std::uint8_t options;  // meaning by bar type
  std::uint8_t separatorHeight;
  std::uint8_t segmentsPerRow;
  char16_t name[kBarTextChars];  // database field, other-field names or label variable reference
  std::uint8_t databaseNumber;
  std::uint16_t groupSize;
  std::uint16_t setCounting;
  std::int32_t step;
  std::int32_t counterType;
  std::uint16_t printIndex;  // labels of the current job counted for this counter
  std::uint8_t upcCheckDigitPos;
  std::uint8_t upcNumberSystemPos;
  std::uint8_t startPos;  // in the other field's data, from 1; 0 from the start
  std::uint8_t showQuietZones;
  std::uint32_t longDataFlags;
  char16_t promptText[kBarPromptChars];
};
