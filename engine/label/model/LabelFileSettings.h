// Label settings that travel with the label file but have no place in the label record:
// the prompt window position, the text encoding of the file, database view settings and
// the database connection name of the file's text block.
#pragma once
#include <cstdint>

#include "engine/label/model/LabelRecords.h"

constexpr int kDbConnectionNameChars = 102;  // terminator included
constexpr int kPrinterTrackTextChars = 261;  // terminator included

// Bits of the text encoding byte.
constexpr std::uint8_t kEncodingNotAnsi = 0x01;
constexpr std::uint8_t kEncodingUtf8 = 0x02;

struct tagLABEL_FILE_SETTINGS {
  std::int16_t varScreenX, varScreenY;
  std::uint8_t encoding;
  std::uint16_t codePage;  // of the 8-bit texts when not ANSI and not UTF-8
  std::uint8_t dbFieldsToDisplay;
  std::uint8_t showInDbView;
  char16_t dbConnection[kDbConnectionNameChars];
  std::int32_t xOffset, yOffset;  // moves the fields when a label block is read
  std::int32_t utf8;              // the label's texts are kept as UTF-8
  std::uint8_t printerTrackTextOn;
  char16_t printerTrackText[kPrinterTrackTextChars];
  std::int32_t unicodeFile;  // the label is kept in the UTF-8 file form
  std::int32_t saving;       // a save of the label runs
  std::int32_t loaded;       // a label file was loaded into the label
};
