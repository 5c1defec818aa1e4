// Entry point of the PDF417 plug-in StackedEnc.so, a small layer over libzint's PDF417
// encoder (ISO/IEC 15438).
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/gdi/Gdi.h"
#include "platform/module/Export.h"

// The 40-byte record the caller fills; the encoder writes back the size, rows and columns.
struct PDFData {
  std::int16_t x;             // where the symbol is drawn, dots
  std::int16_t y;
  std::int16_t moduleWidth;   // narrowest bar, dots
  std::int16_t moduleHeight;  // row height, dots
  std::int16_t rows;          // asked for (0: the encoder chooses); out: the rows used
  std::int16_t level;         // error correction level 0-8
  std::uint8_t reserved1[4];
  std::int16_t angle;         // 0, 90, 180 or 270, clockwise
  std::int16_t width;         // out: symbol width, dots (unturned)
  std::int16_t height;        // out: symbol height, dots (unturned)
  std::int16_t dataWords;     // out: data code words, the length descriptor among them
  std::int16_t padWords;      // out: padding code words filling the grid after the data
  std::uint8_t reserved2[2];
  std::int16_t columns;       // data columns asked for with fixedWidth; out: the columns used
  std::uint8_t reserved3[2];
  std::uint32_t check;        // kPdfDataCheck
  std::uint8_t fixedWidth;    // 1: the columns are kept and the rows follow the data
  std::uint8_t reserved4[3];
};
static_assert(sizeof(PDFData) == 40 && offsetof(PDFData, angle) == 16 && offsetof(PDFData, columns) == 28 &&
              offsetof(PDFData, dataWords) == 22 && offsetof(PDFData, padWords) == 24 &&
              offsetof(PDFData, check) == 32 && offsetof(PDFData, fixedWidth) == 36);

inline constexpr std::uint32_t kPdfDataCheck = 0x55AA55AA;

// Results of pdf417Draw below 0.
enum PdfResult : int {
  kPdfOk = 0,
  kPdfBadRecord = -1,   // no record, a wrong check word, module sizes below 1 or a bad angle
  kPdfBadLevel = -2,    // error correction level outside 0-8
  kPdfNoData = -3,
  kPdfNotEncoded = -4,  // the data does not fit a PDF417 symbol
};

// Lays the text out: `length` bytes of the 8-bit text (up to its end when shorter). Without
// a device context only the record's size, rows, columns and code word counts are filled; with one, the
// symbol is also drawn at the record's x and y with the brush selected in the context.
// Escapes "~^" (RS), "~]" (GS), "~D" (EOT) and "~~" (a tilde) stand for their characters.
OVN_EXPORT int pdf417Draw(HDC dc, PDFData* record, const char* text, int length);
