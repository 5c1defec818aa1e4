// What a single-line text field (plain text and counter text) holds besides the common
// field record: one block without pointers, copied whole by clones, copies, edits and the
// clipboard. The members keep their order and natural alignment, which makes the block
// 2,872 bytes as its clipboard form is.
#pragma once
#include <cstdint>

constexpr int kTextChars = 301;          // format and content, terminator included
constexpr int kTextMaxChars = 300;       // what a content or format may hold
constexpr int kDataNameChars = 300;      // other field names, column or variable name
constexpr int kFontNameChars = 100;      // printer font and TrueType names
constexpr int kFormattingRuleChars = 50;
constexpr int kPromptChars = 100;
constexpr int kHilitePositions = 300;

// Bits of tagLABEL_TEXT::textFlags.
enum TextFlag : std::uint8_t {
  kTxtInverse = 0x01,
  kTxtSuppressZeros = 0x02,
  kTxtFit = 0x04,
  kTxtSizeInPoints = 0x08,
  kTxtFromDatabase = 0x40,  // content copied from a database field
};

// Bits of tagLABEL_TEXT::styleFlags.
enum TextStyleFlag : std::uint8_t {
  kStyUnderline69 = 0x04,
  kStyColorIndexes = 0x08,
  kStyMirror = 0x40,
  kStyUtf8Database = 0x80,
};

// Bits of tagLABEL_TEXT::optionFlags.
enum TextOptionFlag : std::uint8_t {
  kOptUpdateToDisk = 0x01,
  kOptGlobalCounter = 0x02,
  kOptClearOnTime = 0x04,
  kOptLogData = 0x08,
  kOptTransparent = 0x10,
  kOptFontFixed = 0x20,
  kOptPrinterVariable = 0x40,
  kOptFixedLength = 0x80,
};

// Bits of tagLABEL_TEXT::layoutFlags.
enum TextLayoutFlag : std::uint8_t {
  kLayNoAutoSize = 0x01,
  kLayTrackText = 0x02,
};

// Bits of tagLABEL_TEXT::extraFlags.
enum TextExtraFlag : std::uint32_t {
  kExtStrikeThrough = 0x01,
  kExtPrinterVariableText = 0x02,
};

// Text style word: 0x1000 plus bold, italic and underline; printer fonts also
// proportional and monospaced.
constexpr std::uint16_t kStyleBase = 0x1000;
constexpr std::uint16_t kStyleBold = 0x0002;
constexpr std::uint16_t kStyleItalic = 0x0004;
constexpr std::uint16_t kStyleUnderline = 0x0008;
constexpr std::uint16_t kStyleProportional = 0x1102;
constexpr std::uint16_t kStyleMonospaced = 0x1100;

// Size codes.
constexpr std::uint16_t kSizeMark = 0x4000;      // absolute size in tenths of a millimetre
constexpr std::uint16_t kWidthStep = 300;        // width magnification 300 + n
constexpr std::uint16_t kHeightStep = 350;       // height magnification 350 + n
constexpr std::uint16_t kInterspaceBase = 400;   // interspace 400 + signed space

constexpr std::uint16_t kSetCountingOnText = 55;
constexpr std::uint16_t kSetCountingOffText = 54;

struct tagLABEL_TEXT {
  std::uint8_t textFlags;
  std::uint8_t styleFlags;
  std::uint8_t optionFlags;
  std::uint8_t layoutFlags;
  char16_t printerFontName[kFontNameChars];
  char16_t format[kTextChars];
  char16_t content[kTextChars];
  char dataSource;
  std::uint8_t databaseNumber;
  std::uint16_t alignment;  // 0 left, 1 centre, 2 right, 3 kept as read
  std::uint16_t textStyle;
  std::uint16_t sizeWidth;
  std::uint16_t fontId;  // 0: TrueType, ttFontName
  std::uint16_t sizeHeight;
  std::uint16_t charInterspace;
  char16_t dataName[kDataNameChars];
  char16_t ttFontName[kFontNameChars];
  std::uint16_t groupSize;
  std::uint16_t setCounting;
  std::uint16_t reserved1;
  std::int32_t stepSize;
  std::int32_t counterType;
  std::uint16_t autoIndex;
  std::uint8_t otherStartPos;
  std::uint8_t fitTextFlags;
  std::uint8_t maxFont;
  std::uint8_t hiliteOn;
  std::uint16_t reserved2;
  std::int32_t hiliteStart;
  std::int32_t hiliteLength;
  std::uint8_t hilitePositions[kHilitePositions];
  std::uint32_t reserved3;
  std::int32_t hiliteCount;
  std::int32_t printerFontPoints;
  std::uint32_t extraFlags;
  char16_t formattingRule[kFormattingRuleChars];
  std::uint16_t reserved4;
  char16_t printerPromptText[kPromptChars];
  std::uint16_t reserved5;
};
static_assert(sizeof(tagLABEL_TEXT) == 2872, "the clipboard form carries the block whole");
