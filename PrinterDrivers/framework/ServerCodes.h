// Driver server codes: the requests a driver makes of the engine through `pServer` and
// `pServerEx`, which the engine hands to the driver at start-up (sub-codes 6 and 221).
#pragma once
#include <cstddef>

#include "PrinterDrivers/framework/PrnIO.h"

// Serves a code for the engine object whose driver call is in progress on the calling
// thread; 0 when none is.
using PrnServerProc = int (*)(int code, PrnWord parameter);
// Serves a code for the given engine object; 0 for a null object.
using PrnServerExProc = int (*)(int code, PrnWord parameter, PrnWord object);

enum PrnServerCode : int {
  SRV_DrawBarcode = 0,    // tagBARCODEINFO
  SRV_BarcodeLength = 1,  // tagBCLENGTH
  SRV_UpcECheckDigit = 2,
  SRV_ExpandText = 3,  // 8-bit text, at most 300 bytes, in place
  SRV_Code128 = 4,     // flag byte then text; symbol characters in place
  SRV_Code93 = 5,
  SRV_DateTimeText = 6,  // date placeholders; sub-code 46 with the date used
  SRV_BarcodeColour = 7,
  SRV_StartBitmapStatus = 8,
  SRV_UpdateBitmapStatus = 9,
  SRV_EndBitmapStatus = 10,
  SRV_FormatValues = 11,
  SRV_PrintError = 12,
  SRV_RollOver = 13,    // four words out
  SRV_ShiftCodes = 14,  // 32 words out
  SRV_SpecialNames = 15,
  SRV_DayCodes = 16,  // at least 8 bytes out
  SRV_VariableBitmaps = 17,
  SRV_PrinterPorts = 18,
  SRV_HostRequest = 19,
  SRV_ClearStop = 20,
  SRV_CheckFormatChar = 21,  // data character low 16 bits, format character high 16 bits
  SRV_DigitFormatChar = 22,
  SRV_FieldRequest = 23,    // PRNIO_FIELDREQUEST
  SRV_DbFieldRequest = 24,  // PRNIO_DBFIELDREQUEST
  SRV_SetModified = 25,
  SRV_WorkspaceFlag = 28,
  SRV_ChangeStamp = 29,
  SRV_FormatWord17 = 30,
  SRV_Ean128Readable = 31,  // at most 200 bytes, in place
  SRV_DriverLanguage = 32,  // tagDRIVER_LANGUAGE_PARAMETERS
};

// Sizes of the 8-bit texts that server codes rewrite in place.
inline constexpr int kServerTextBytes = 300;
inline constexpr int kServerEan128Bytes = 200;
// Server code 18 writes its port list over the driver's buffer, which holds this many bytes.
inline constexpr std::size_t kPrinterPortsBytes = 4096;
