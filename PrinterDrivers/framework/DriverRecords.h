// Records handed between the engine and the drivers by pointer. Words that carry pointers
// or handles are pointer-sized; the others keep their 32-bit width, so a record whose
// words are all numbers keeps its original size (and PRNIO_FIELDREQUEST its size word 412).
// The sizes and offsets asserted below are those of x86-64.
#pragma once
#include <cstddef>
#include <cstdint>

#include "PrinterDrivers/framework/PrnIO.h"
#include "PrinterDrivers/framework/ServerCodes.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/time/TimeDate.h"

// Sub-codes 51 and 101: word 0 is the font value for the encoding question, word 5 the text.
struct PRNIO_TEXTRECORD {
  PrnWord word[7] = {};
  static constexpr int kFontWord = 0;
  static constexpr int kTextWord = 5;
  // A printer font's record: font, width and height codes, character spacing and the text.
  static PRNIO_TEXTRECORD Font(PrnWord font, PrnWord width, PrnWord height, PrnWord spacing, PrnWord text) {
    PRNIO_TEXTRECORD r;
    r.word[kFontWord] = font;
    r.word[1] = width;
    r.word[2] = height;
    r.word[3] = spacing;
    r.word[kTextWord] = text;
    return r;
  }
};

// Sub-code 220.
struct PRNIO_WINDOWREQUEST {
  PrnWord action = 0;  // 0 attach to the label view window, 1 resize, 2 repaint
  PrnWord value = 0;   // action 0: the window handle; 1: the new size as the caller got it
  PrnWord reserved[3] = {};
};
enum : int { WINREQ_Attach = 0, WINREQ_Resize = 1, WINREQ_Repaint = 2 };

// Sub-code 221: kept by the driver until it is unloaded.
struct PRNIO_SERVERENTRY {
  PrnServerExProc serverEx = nullptr;
  PrnWord object = 0;  // the engine object to pass back as the third argument
  PrnWord reserved[2] = {};
};

// Sub-code 260: one printer variable; texts are UTF-8 and zero-terminated.
struct tagPRINTER_VARIABLE {
  std::int32_t type;  // 1 printer variable, 2 fixed text, 3 date and time, 4 counter, 5 concatenation
  char name[100];
  std::int32_t number;
  union {
    struct {
      std::int32_t value;
      char prompt[100];
      char sample[100];
      std::uint16_t setting16[2];
      std::uint8_t setting8[2];
    } printer;
    char text[301];    // type 2
    char format[100];  // type 3
    struct {
      std::int32_t values[6];
      char text[20];
    } counter;
    char joined[200];  // type 5; U+00AA (FNC1) as the single byte 0xAA
    char raw[404];
  } data;
  char displayName[100];
};
enum : int { PRNVAR_Printer = 1, PRNVAR_FixedText = 2, PRNVAR_DateTime = 3, PRNVAR_Counter = 4, PRNVAR_Concat = 5 };

// Sub-code 36: the set-up values of a job.
struct tagPRINTERINFO {
  std::uint8_t rows;
  std::uint8_t columns;
  std::uint8_t reserved0[2];
  std::int32_t horizontalPitch;  // printer dots between neighbouring labels
  std::int32_t verticalPitch;
  std::int32_t left;  // 16-bit values
  std::int32_t top;
  std::int32_t continuous;  // 1 when the label's option bit 0 is set
  std::int32_t adjustX;     // 16-bit values, zero-extended
  std::int32_t adjustY;
  std::uint8_t notSkipFlag;  // the inverse of the label's skip flag
  std::uint8_t options[3];
  std::int32_t jobValue;
  std::int32_t tag;  // kPrinterInfoTag
  std::int32_t countProduct;
  std::int32_t quantity;
  std::int32_t reserved[10];
};
inline constexpr std::int32_t kPrinterInfoTag = 0x12345678;

// Sub-code 46 hands over the engine's broken-down time, TIMEDATE_struc of platform/time/TimeDate.h.

// Server code 0: built by the driver.
struct tagBARCODEINFO {
  PrnWord dc;  // device context to draw on
  RECT* rect;
  std::int32_t type;      // type letter
  std::int32_t ratio;     // wide-to-narrow in tenths: 20, 25 or 30
  std::int32_t height;    // bar height in printer dots
  std::int32_t flags;     // with the human-readable flag
  std::int32_t rotation;  // 0-3
  const char* data;       // 8-bit barcode data
  std::int32_t options;
  std::uint32_t colour;  // replaced by the last server code 7 value
};

// Sub-codes 194 and 214: an RFID field's tag data. Bytes 0 to 152 keep the offsets of the
// 153-byte record (the field's file record part, then the box); the address word at 60
// cannot hold a 64-bit pointer and stays 0, the data text's address follows the record.
struct PRNIO_RFIDENCODE {
  std::uint8_t reserved0[47];
  std::uint8_t hexData;        // the data text is hex pairs with a separator after each
  std::uint8_t tagType;        // '0' EPC Class 1 Gen 2, 0-4 the HF tag types
  std::uint8_t firstBlock;     // the first block, counted from 0 as ^WT counts
  std::uint8_t writeProtect;
  std::uint8_t reserved1;
  std::int32_t antennaCentre;  // transponder position, 0.1 mm, 0 disables
  std::int32_t chipCentre;     // chip offset, 0.1 mm, 0 disables
  std::uint8_t addressWord[4];
  std::int16_t boxLeft;  // label units
  std::int16_t boxRight;
  std::uint8_t options[85];  // retries, power, passwords, void text as in the file record
  PrnWord data;              // the data text, 8-bit
};
// Where the members sit in PRNIO_RFIDENCODE::options (the file record from byte 68 on): the
// passwords 32-bit, the void text 8-bit up to its slot's end or a 0. The tag adjust, which
// the file record keeps where the encode record has the box, follows the file record as a
// 32-bit value.
namespace rfidencode {
inline constexpr int kRetries = 8, kLabelRetries = 9, kPower = 10, kAccessPassword = 11, kWritePassword = 15;
inline constexpr int kVoidText = 21, kVoidTextBytes = 10, kTagAdjust = 31;
}  // namespace rfidencode

// Sub-code 193: a magnetic-stripe field's three tracks. Bytes 0 to 137 keep the offsets of
// the 150-byte record; the three text addresses follow as pointer-sized words.
struct PRNIO_MAGSTRIPE {
  std::uint8_t reserved0[14];
  std::uint8_t flags;
  std::uint8_t word[2];
  std::uint8_t flags2;
  std::uint8_t enabled[3];
  std::uint8_t source[3];
  std::uint8_t isoFormat[3];
  std::uint8_t hexFormat[3];
  std::uint8_t reserved1[108];
  PrnWord track[3];  // 8-bit texts, empty for a disabled track
};

// Sub-code 199: the RFID read-and-print test.
struct PRNIO_READTEST {
  std::uint8_t reserved0[48];
  std::uint8_t tagType;
  std::uint8_t reserved1[23];
  PrnWord port;   // the port name, 8-bit text
  PrnWord owner;  // the owner window (QWidget*), or 0
};

// Server code 1.
struct tagBCLENGTH {
  std::int32_t type;
  std::int32_t moduleWidth;
  std::uint8_t option1;
  std::uint8_t option2;
  const char* data;
  std::int32_t value;
};

// Server code 23: the size word must be 412.
struct PRNIO_FIELDREQUEST {
  std::int32_t size;
  std::int32_t index;  // 0-based in the label's field list
  std::int32_t reserved;
  char name[100];  // ANSI, written by the engine
  char text[300];  // ANSI, written by the engine
};
inline constexpr std::int32_t kFieldRequestSize = 412;

// Server code 24.
struct PRNIO_DBFIELDREQUEST {
  std::int32_t reserved0;
  std::int32_t mode;  // 1: by the column name; else by the column number
  std::int32_t column;
  std::int32_t reserved1;
  char name[100];   // input in mode 1, else output
  char value[300];  // ANSI, written by the engine
};

struct tagTEXTTABLE;
// Server code 32.
struct tagDRIVER_LANGUAGE_PARAMETERS {
  std::int32_t operation;  // 0 open, 1 close, 2 get a text
  char name[40];           // language file base name
  tagTEXTTABLE* table;     // or null for the engine's default table
  std::int32_t textId;
  std::int32_t size;  // of the output buffer, in characters
  char16_t* buffer;
  std::int32_t result;  // written by the engine: 1 success, 0 failure
};

// Sub-code 68: the ribbon-saver zone table, in a block of kRibbonZoneTableBytes zero bytes.
inline constexpr int kMaxRibbonZones = 50;
inline constexpr std::size_t kRibbonZoneTableBytes = 16000;
struct tagRIBBON_ZONES {
  std::int32_t count;
  std::uint32_t zone[kMaxRibbonZones];  // start in the low 16 bits, end in the high 16 bits
};
constexpr std::uint32_t PackRibbonZone(int start, int end) {
  return (std::uint32_t(end) << 16) | (std::uint32_t(start) & 0xFFFF);
}
constexpr int RibbonZoneStart(std::uint32_t zone) { return int(zone & 0xFFFF); }
constexpr int RibbonZoneEnd(std::uint32_t zone) { return int(zone >> 16); }

// Sizes of 64-bit builds, asserted so that a change of layout shows at once.
static_assert(sizeof(void*) == 8, "the driver records are laid out for 64-bit builds");
static_assert(sizeof(PRNIO_TEXTRECORD) == 56);
static_assert(offsetof(PRNIO_RFIDENCODE, hexData) == 47);
static_assert(offsetof(PRNIO_RFIDENCODE, antennaCentre) == 52);
static_assert(offsetof(PRNIO_RFIDENCODE, chipCentre) == 56);
static_assert(offsetof(PRNIO_RFIDENCODE, boxLeft) == 64);
static_assert(offsetof(PRNIO_RFIDENCODE, options) == 68);
static_assert(offsetof(PRNIO_RFIDENCODE, data) == 160);
static_assert(offsetof(PRNIO_MAGSTRIPE, enabled) == 18);
static_assert(offsetof(PRNIO_MAGSTRIPE, track) == 144);
static_assert(sizeof(PRNIO_WINDOWREQUEST) == 40);
static_assert(sizeof(PRNIO_SERVERENTRY) == 32);
static_assert(sizeof(tagPRINTER_VARIABLE) == 612);
static_assert(offsetof(tagPRINTER_VARIABLE, name) == 4);
static_assert(offsetof(tagPRINTER_VARIABLE, number) == 104);
static_assert(offsetof(tagPRINTER_VARIABLE, data) == 108);
static_assert(offsetof(tagPRINTER_VARIABLE, data.printer.prompt) == 112);
static_assert(offsetof(tagPRINTER_VARIABLE, data.printer.sample) == 212);
static_assert(offsetof(tagPRINTER_VARIABLE, data.printer.setting16) == 312);
static_assert(offsetof(tagPRINTER_VARIABLE, data.printer.setting8) == 316);
static_assert(offsetof(tagPRINTER_VARIABLE, data.counter.text) == 132);
static_assert(offsetof(tagPRINTER_VARIABLE, displayName) == 512);
static_assert(sizeof(tagPRINTERINFO) == 92);
static_assert(offsetof(tagPRINTERINFO, notSkipFlag) == 32);
static_assert(offsetof(tagPRINTERINFO, jobValue) == 36);
static_assert(offsetof(tagPRINTERINFO, quantity) == 48);
static_assert(sizeof(TIMEDATE_struc) == 10);
static_assert(sizeof(tagBARCODEINFO) == 56);
static_assert(offsetof(tagBARCODEINFO, type) == 16);
static_assert(offsetof(tagBARCODEINFO, data) == 40);
static_assert(offsetof(tagBARCODEINFO, colour) == 52);
static_assert(sizeof(tagBCLENGTH) == 32);
static_assert(offsetof(tagBCLENGTH, data) == 16);
static_assert(sizeof(PRNIO_FIELDREQUEST) == kFieldRequestSize);
static_assert(offsetof(PRNIO_FIELDREQUEST, name) == 12);
static_assert(offsetof(PRNIO_FIELDREQUEST, text) == 112);
static_assert(sizeof(PRNIO_DBFIELDREQUEST) == 416);
static_assert(offsetof(PRNIO_DBFIELDREQUEST, name) == 16);
static_assert(offsetof(PRNIO_DBFIELDREQUEST, value) == 116);
static_assert(sizeof(tagDRIVER_LANGUAGE_PARAMETERS) == 80);
static_assert(offsetof(tagDRIVER_LANGUAGE_PARAMETERS, table) == 48);
static_assert(offsetof(tagDRIVER_LANGUAGE_PARAMETERS, buffer) == 64);
static_assert(sizeof(tagRIBBON_ZONES) <= kRibbonZoneTableBytes);
