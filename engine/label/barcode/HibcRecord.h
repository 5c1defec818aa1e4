// The 148-byte record of health-industry (HIBC) data that barcode fields hold and copy byte
// for byte: one layout for data under a labeler identification code (LIC form) and one for
// data under GS1 application identifiers (EAN form), over the same bytes. Texts are
// zero-terminated UTF-16 of the given capacity; single characters have no terminator.
#pragma once
#include <cstddef>
#include <cstdint>

struct tagHIBC_LIC {
  char16_t flag;          // the first character of the parsed text ("+")
  char16_t LIC[5];        // labeler identification code, 4 characters
  char16_t PCN[14];       // product or catalogue number, up to 13
  char16_t UM;            // unit of measure, 1 digit
  char16_t priCheck;      // check character of a primary standing alone
  char16_t separator;     // "/" between primary and secondary
  char16_t marker[3];     // "$$", "$", or the first digit of an old-form Julian date
  char16_t quantityFlag;  // '8' (2 digits), '9' (5 digits), 0 for none
  char16_t quantity[6];
  char16_t dateFlag;  // '2'..'7', '0'/'1' for MMYY without flag, '5' old Julian, 0 none
  char16_t date[9];
  char16_t lot[14];           // lot or serial number, up to 13
  char16_t secCheck;          // check character of the secondary or of the concatenation
  std::uint8_t variableMask;  // bit 0 LIC, 1 PCN, 2 UM, 3 quantity, 4 date, 5 lot
  std::uint8_t padding[3];
  std::uint8_t reserved[28];
};

struct tagHIBC_EAN {
  char16_t AI[3];             // "01"
  char16_t packageIndicator;  // 1 digit
  char16_t manufacturer[13];  // manufacturer and item number, 12 digits
  char16_t check;             // check digit of the trade item number
  char16_t AI2[3];            // "22" or "240"
  char16_t quantityFlag;
  char16_t quantity[6];
  char16_t dateFlag;
  char16_t date[9];
  char16_t lot[14];           // lot (AI 22) or additional product identification (AI 240)
  std::uint8_t variableMask;  // bit 0 package indicator, 1 manufacturer, 3 quantity, 4 date, 5 lot
  std::uint8_t padding[3];
  std::uint8_t reserved[24];
};

constexpr std::size_t kHibcRecordBytes = 148;

union tagHIBC_Struct {
  tagHIBC_LIC lic;
  tagHIBC_EAN ean;
  std::uint8_t bytes[kHibcRecordBytes];
};

static_assert(sizeof(tagHIBC_Struct) == kHibcRecordBytes);
static_assert(offsetof(tagHIBC_LIC, PCN) == 12 && offsetof(tagHIBC_LIC, UM) == 40);
static_assert(offsetof(tagHIBC_LIC, marker) == 46 && offsetof(tagHIBC_LIC, quantity) == 54);
static_assert(offsetof(tagHIBC_LIC, dateFlag) == 66 && offsetof(tagHIBC_LIC, lot) == 86);
static_assert(offsetof(tagHIBC_LIC, secCheck) == 114 && offsetof(tagHIBC_LIC, variableMask) == 116);
static_assert(offsetof(tagHIBC_LIC, reserved) == 120 && sizeof(tagHIBC_LIC) == 148);
static_assert(offsetof(tagHIBC_EAN, manufacturer) == 8 && offsetof(tagHIBC_EAN, check) == 34);
static_assert(offsetof(tagHIBC_EAN, AI2) == 36 && offsetof(tagHIBC_EAN, quantity) == 44);
static_assert(offsetof(tagHIBC_EAN, date) == 58 && offsetof(tagHIBC_EAN, lot) == 76);
static_assert(offsetof(tagHIBC_EAN, variableMask) == 104 && offsetof(tagHIBC_EAN, reserved) == 108);
static_assert(sizeof(tagHIBC_EAN) == 132);
