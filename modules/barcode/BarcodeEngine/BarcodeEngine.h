// The linear barcode engine: encodes and draws the linear symbologies, computes and checks
// check characters, sizes symbols, builds Code 128 and Code 93 symbol-character strings and
// parses GS1-128 application identifiers.
//
// Texts are 8-bit and zero-terminated. Bytes 170-178 and 185-188 are Code 128 function and
// set characters (170 FNC1, 171 FNC2, 172 FNC3, 174 FNC4, 175 SHIFT, 176-178 CODE A/B/C,
// 185-187 START A/B/C, 188 escape: the next byte is an ordinary character); 254 is NUL of
// code set A. Results: 1 or 0, a length, a bitmap handle, or a check character in the low
// 8 bits (0 = none). No entry point throws.
#pragma once
#include <cstdint>

#include "modules/barcode/BarcodeEngine/GdiHandles.h"
#include "platform/module/Export.h"

extern "C" {

// Symbology codes.
enum {
  OVBAR_CODABAR = 0,
  OVBAR_CODE39 = 1,
  OVBAR_INTERLEAVED25 = 2,
  OVBAR_EAN13 = 3,
  OVBAR_EAN8 = 4,
  OVBAR_INDUSTRIAL25 = 5,
  OVBAR_MATRIX25 = 6,
  OVBAR_CODE128 = 7,
  OVBAR_UPCA = 8,
  OVBAR_UPCE = 9,
  OVBAR_ADDON2 = 10,
  OVBAR_ADDON5 = 11,
  OVBAR_EAN128 = 12,
  OVBAR_CODE93 = 13,
  OVBAR_CODE32 = 14,
  OVBAR_MSI = 15,
  OVBAR_CODE39MOD10 = 16,
  OVBAR_MS7 = 17,
  OVBAR_ITF = 18,
  OVBAR_INDUSTRIAL25_WIDE = 19,
};

// Sizes of the caller's buffers.
enum {
  OVBAR_CODE128_BUFFER = 100,         // OVBar_EncodeShortestCode128FromAscii output, end byte 255 included
  OVBAR_CODE93_BUFFER = 100,          // OVBar_MakeInternalCode93 output, terminator included
  OVBAR_HUMAN_READABLE_BUFFER = 256,  // OVBar_MakeHumanReadableEAN128 output
  OVBAR_AI_VALUE_BUFFER = 100,        // OVBar_GetNextAIfieldFromString value
};

// One GS1 application identifier of the module's table; the table ends with an empty `ai`.
struct tagAIDEFINITION {
  const char* ai;               // the identifier's leading digits ("00", "310", "8003")
  std::int32_t prefixLength;    // characters matched as identifier (and fixed digits, see aiDigits)
  std::int32_t maxLength;       // data characters after the identifier and its fixed digits
  std::int32_t numeric;         // 1: digits only
  std::int32_t variableLength;  // 1: variable length
  std::int32_t predefinedLength;
  std::int32_t aiDigits;  // 0, or the identifier's own length where prefixLength holds fixed digits
};

// Draw functions: device context, rectangle (whole symbol area; its far edge is moved to the
// end of the symbol), rotation 0-3 quarter turns clockwise, data, bar height (logical units),
// ratio value, text flags (0 no text; bit 31: data begins with "printer name,"), option word,
// colour, leading and trailing quiet zone in modules. 1 drawn, 0 nothing drawn.
#define OVBAR_DRAW_ARGS                                                                                     \
  HDC dc, RECT *rect, int rotation, const char *data, int barHeight, int ratio, int textFlags, int options, \
      COLORREF colour, int quietLead, int quietTrail
OVN_EXPORT int OVBar_DrawCodabar(OVBAR_DRAW_ARGS);
OVN_EXPORT int OVBar_DrawCode39(OVBAR_DRAW_ARGS);
OVN_EXPORT int OVBar_DrawCode32(OVBAR_DRAW_ARGS);
OVN_EXPORT int OVBar_DrawCode93(OVBAR_DRAW_ARGS);
OVN_EXPORT int OVBar_DrawInterleave2_5(OVBAR_DRAW_ARGS);
OVN_EXPORT int OVBar_DrawIndustrial2_5(OVBAR_DRAW_ARGS);
OVN_EXPORT int OVBar_DrawMatrix2_5(OVBAR_DRAW_ARGS);
OVN_EXPORT int OVBar_DrawMSI(OVBAR_DRAW_ARGS);
OVN_EXPORT int OVBar_DrawEAN13(OVBAR_DRAW_ARGS);
OVN_EXPORT int OVBar_DrawEAN8(OVBAR_DRAW_ARGS);
OVN_EXPORT int OVBar_DrawUPCA(OVBAR_DRAW_ARGS);
OVN_EXPORT int OVBar_DrawUPCE(OVBAR_DRAW_ARGS);
OVN_EXPORT int OVBar_DrawAddOn2(OVBAR_DRAW_ARGS);
OVN_EXPORT int OVBar_DrawAddOn5(OVBAR_DRAW_ARGS);
OVN_EXPORT int OVBar_DrawCode128(OVBAR_DRAW_ARGS);
#undef OVBAR_DRAW_ARGS
// MS7: the rectangle is the outer frame and comes back shrunk by the frame width.
OVN_EXPORT int OVBar_DrawMS7(HDC dc, RECT* rect, int rotation, const char* data, int barHeight, int unused1,
                             int textFlags, int unused2, int frameWidth, COLORREF colour);

// Length in the unit of the module width, quiet zones included; 0 for empty data or an
// unknown code. upcOption: byte 0 number-system position, byte 1 check-digit position.
OVN_EXPORT int OVBar_CalcBarcodeLength(unsigned code, int ratio, int moduleWidth, const char* data, int textFlag,
                                       int upcOption, int quietLead, int quietTrail);
// Total height; moduleWidthHundredths is the module width in hundredths of the height's unit.
OVN_EXPORT int OVBar_CalcBarcodeHeight(unsigned code, int unused, int barHeight, int textFlag, const char* data,
                                       int moduleWidthHundredths, int options);
// Low byte leading, next byte trailing quiet zone in modules.
OVN_EXPORT int OVBar_GetQuietZoneLgForBarcode(unsigned code);
OVN_EXPORT int OVBar_CheckOKbarcodeContent(unsigned code, const char* data, int options);
// The data holds the check character's place (last character; Codabar: before the stop).
OVN_EXPORT int OVBar_GetBarcodeChkDigit(unsigned code, int options, const char* data);
OVN_EXPORT int OVBar_CalcUPCEcheckDigit(const char* data);

// Code 93: internal string (start character 132 first) into a buffer of
// OVBAR_CODE93_BUFFER bytes; returns its length. On failure the text (cut to fit) is copied
// and *success is 0.
OVN_EXPORT int OVBar_MakeInternalCode93(char* out, const char* text, int* success);
// C in bits 0-7, K in bits 8-15, as internal bytes, of an internal string after its start.
OVN_EXPORT int OVBar_GetCode93ChkDigit(const char* internal);

// Code 128 symbol-character string (ended by 255) into a buffer of OVBAR_CODE128_BUFFER bytes.
OVN_EXPORT void OVBar_EncodeShortestCode128FromAscii(unsigned char* out, const char* text, int gs1);
OVN_EXPORT int OVBar_ControlCharsBeforeLowercase(const char* text);
OVN_EXPORT int OVBar_LowercaseCharsBeforeControl(const char* text);

// GS1 application identifiers.
OVN_EXPORT const tagAIDEFINITION* OVBar_GetEan128AItab();
// Parses the next AI field from `text`. The value buffer holds OVBAR_AI_VALUE_BUFFER bytes.
// Returns the position after the field, or null when none is found.
OVN_EXPORT const char* OVBar_GetNextAIfieldFromString(const char* text, char* value, const tagAIDEFINITION** record,
                                                      int* recordIndex, const char** aiStart);
// Fills in the check digits of AIs 00, 01 and 02 in place; offset of the last filled
// field's data, or -1.
OVN_EXPORT int OVBar_CalcEAN128AIcheckDigits(char* text);
// Human-readable text into a buffer of OVBAR_HUMAN_READABLE_BUFFER bytes.
OVN_EXPORT void OVBar_MakeHumanReadableEAN128(char* out, const char* text, int showAi, int keep);

// The older API and the Bar Code Viewer.
// `owner` is the parent QWidget or null.
OVN_EXPORT INT_PTR fnBarcodeDlg(void* owner);
OVN_EXPORT int Bar_BarToClipboard();
OVN_EXPORT HBITMAP Bar_BarToBitmap(unsigned code, HDC dc, int width, int height, int ratio, int barHeight,
                                   int textFlags, int rotation, const char* data, int options, COLORREF colour,
                                   int quietLead, int quietTrail);
OVN_EXPORT int Bar_DisplayBarcode(unsigned code, HDC dc, int left, int top, int right, int bottom, int ratio,
                                  int barHeight, int textFlags, int rotation, const char* data, int options,
                                  COLORREF colour, int quietLead, int quietTrail);
OVN_EXPORT void Bar_CalcBarcodeRectangle(unsigned code, int rotation, int barHeight, int ratio, int moduleWidth,
                                         const char* data, int textFlag, int options, int quietLead, int quietTrail,
                                         int* width, int* height);
OVN_EXPORT int Bar_CheckOKbarcodeContent(unsigned code, const char* data, int options);
OVN_EXPORT int Bar_DataHasOkChkDigit(unsigned code, const char* data, int options);
// `size` is the capacity of `data` in bytes, terminator included.
OVN_EXPORT int Bar_MakeChkDigitsInData(unsigned code, int options, char* data, int size);
OVN_EXPORT int Bar_GetDataLengthFromType(unsigned code);
OVN_EXPORT int Bar_IsCheckDigitCompulsory(unsigned code);
OVN_EXPORT int Bar_IsCheckDigitPossible(unsigned code);

}  // extern "C"
