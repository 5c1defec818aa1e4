// Entry points of the Intelligent Mail plug-in MailCodeEnc.so.
#pragma once
#include <cstdint>

#include "platform/gdi/Gdi.h"
#include "platform/memory/GlobalMem.h"
#include "platform/module/Export.h"

// A session lives in a movable memory block from IMB_InitSession to IMB_ExitSession.
// The fields that hold a handle are pointer-sized.
struct ImbSession {
  std::uint16_t codewords[10];  // after the character step: the ten 13-bit characters
  std::uint16_t fcs;
  std::uint8_t binary[13];
  char bars[130];  // 65 letters A, D, F, T with a blank after every fifth, NUL-terminated
  HBITMAP bitmap;  // the last successful encoding; the session deletes it when it is replaced or ends
  std::int32_t error;
  plat::HGLOBAL self;
  std::uint8_t barWidth;    // pixels
  std::uint8_t heightUnit;  // pixels, a third of a full bar
  std::uint8_t gap;         // pixels between bars
  std::uint32_t size;       // sizeof(ImbSession)
  std::uint32_t check;      // kImbCheckWord while the session lives
};

constexpr std::uint32_t kImbCheckWord = 0x55AA55AA;

OVN_EXPORT ImbSession* IMB_InitSession();
OVN_EXPORT int IMB_ExitSession(ImbSession* session);
OVN_EXPORT void IMB_SetModuleSizes(ImbSession* session, std::uint8_t barWidth, std::uint8_t heightUnit,
                                   std::uint8_t gap);
OVN_EXPORT int IMB_bCheck(ImbSession* session, const char* text);
OVN_EXPORT const std::uint8_t* IMB_binaryCode(ImbSession* session, const char* text);
OVN_EXPORT ImbSession* IMB_codeWords(ImbSession* session, const char* text);
OVN_EXPORT const char* IMB_mailBarcode(ImbSession* session, const char* text);
OVN_EXPORT HBITMAP IMB_encode(ImbSession* session, const char* text);
OVN_EXPORT int IMB_getErrorCode(ImbSession* session);
