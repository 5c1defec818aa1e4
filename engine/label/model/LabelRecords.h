// The label record, its extra settings and the basic data a host starts a label from.
#pragma once
#include <cstdint>

#include "platform/gdi/GdiTypes.h"

constexpr int kPrinterNameChars = 50;
constexpr int kLabelFileNameChars = 260;
constexpr int kServerNameChars = 15;
constexpr int kExtraDataToSendChars = 261;  // terminator included

// Flag bits of the label record.
constexpr std::uint32_t kLabelContinuous = 0x01;
constexpr std::uint32_t kLabelIgnoreTime = 0x02;
constexpr std::uint32_t kLabelDoubleSided = 0x04;
constexpr std::uint32_t kLabelViewFront = 0x08;
constexpr std::uint32_t kLabelViewBack = 0x10;
constexpr std::uint32_t kLabelPasswordProtected = 0x40;

struct tagLABEL_NEW {
  char16_t labelCode[6];
  std::uint32_t flags;
  std::uint8_t printerNumber;
  char16_t printerName[kPrinterNameChars];
  std::uint16_t width, height;  // tenths of a millimetre
  std::int16_t leftMargin, topMargin;
  std::uint8_t columns, rows;
  std::uint16_t horPitch, verPitch;
  std::uint16_t speed, density;
  std::uint8_t noEmptyLabels;
  std::int16_t backTopMargin;
};

// The three database server and topic pairs: the first (a copy of the label's, kept for
// older readers), the label's own, and a further one.
constexpr int kFirstServerPair = 0;
constexpr int kLabelServerPair = 1;

struct tagLABEL_EXTRAINFO {
  char16_t dbServer[3][kServerNameChars];
  char16_t dbTopic[3][kServerNameChars];
  std::int32_t viewRotation;  // quarter turns, 0 to 3
  COLORREF paperColor;        // 0: white
  COLORREF headColor[4];
  std::int32_t cutAfterNo;
  std::uint8_t cutAfterEach, cutFlag2, cutFlag3;
  std::uint8_t cutAtStart;
  char16_t password[12];
  // Media settings of the printer, kept as the file stores them.
  std::uint8_t printerSettings[8];
  std::uint16_t pageSize;
  std::uint8_t sensor, foilSaver;
  std::uint16_t gapOffset;    // gap offset, total label length or stop adjustment, by printer
  std::uint16_t gap;          // gap, start print position or start adjustment, by printer
  std::uint8_t headPressure;  // or skip label, by printer
  std::uint8_t printMode, mediaType;
  std::uint16_t printerSetting16;
  std::uint8_t flipLabel, doubleCut;
  std::uint8_t tubeDiameter, tubeLength, tubeLabelPosition;
  char16_t connectionName[101];  // the label's own database connection
  char16_t extraDataToSend[kExtraDataToSendChars];  // data the driver sends with every label
};

// The file form of the extra settings: the closing record of a binary label file from its
// offset 12 on.
constexpr int kExtraInfoFileBytes = 189;
struct tagLBL_LABEL_EXTRAINFO {
  std::uint8_t bytes[kExtraInfoFileBytes];
};

// What a host or a remote request starts a label from.
struct tagBASIC_LABEL_DATA {
  std::int32_t valid;  // 0: a default new label
  char16_t labelFileName[kLabelFileNameChars];
  char16_t driverName[kLabelFileNameChars];
  std::int32_t printerNumber;  // negative: none given
  std::int32_t width, height;
  std::int32_t columns, rows, horPitch, verPitch;  // the four further format values
  std::int32_t leftMargin, topMargin;              // the two further sizes
};
