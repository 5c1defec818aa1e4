// Entry points of the QR Code plug-in QuickRespEnc.so.
#pragma once
#include <cstdint>

#include "platform/gdi/Gdi.h"
#include "platform/module/Export.h"

struct QrSegmentRecord {
  std::uint8_t mode;  // 0 numeric, 1 alphanumeric, 2 byte, 3 Kanji
  std::uint8_t reserved[3];
  std::uint32_t length;  // in bytes
  const char* data;      // the segment's first byte, inside the caller's data
};

// The data-block record of QrCode_SplitDataIntoBlocks. Pointer fields are pointer-sized.
struct tagQR_PARAMDATABLOCK {
  std::int32_t model;  // 0 Model 1, 1 Model 2, 2 Micro QR
  char* data;          // room for one byte more than `length`
  std::uint32_t length;
  QrSegmentRecord segments[200];
};

OVN_EXPORT HBITMAP QrCode_Encode(int* error, int moduleSize, unsigned level, int model, unsigned characterMode,
                                 unsigned mask, const char* data, unsigned length);
OVN_EXPORT int QRCode_SetVersionAndParams(unsigned value, unsigned reserved);
OVN_EXPORT int QrCode_SplitDataIntoBlocks(tagQR_PARAMDATABLOCK* block);
