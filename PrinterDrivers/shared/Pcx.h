// PCX run-length rows and headers, the graphics download form of most label printers, with
// the variants the drivers' printers ask for; and the run-length size of a bitmap.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "PrinterDrivers/shared/MonoBitmap.h"

inline constexpr int kPcxHeaderBytes = 128;
inline constexpr int kPcxLongestRun = 63;

enum class PcxRuns {
  Pcx,     // a byte below 0xC0 that does not repeat stands alone
  Always,  // every run, single bytes too, as a count and a byte (a printer's own coder)
};

// The bytes written to `destination`, which holds twice the length at least.
int PcxRleEncodeRow(const std::uint8_t* source, std::uint8_t* destination, int length);
int EncodeRowRuns(const std::uint8_t* source, std::uint8_t* destination, int length, PcxRuns runs);
// The sum of the rows' encoded sizes. Changes the bitmap: the mask is ORed into each row's
// last byte before the row is encoded, each into the start of `scratch` (twice the row).
int CompressRowsRle(std::uint8_t* firstRow, std::uint8_t* scratch, int rowLength, std::uint8_t mask, int rowCount,
                    int stride, PcxRuns runs = PcxRuns::Pcx);

// What the drivers' printers differ in.
struct PcxVariant {
  std::uint8_t version = 5;
  bool xmaxIsWidth = false;       // Xmax = width rather than width - 1
  bool whitePaletteTail = false;  // header bytes 22 and 23 also 0xFF
  bool evenBytesPerLine = false;  // a white byte ends each row of an odd byte count
  bool paddingBitsSet = true;     // the bits beyond the width white (else cleared)
  PcxRuns runs = PcxRuns::Pcx;
};

// Fills a cleared 128-byte header: manufacturer 10, version 5, run-length, one bit, one
// plane, Xmax = width - 1, Ymax = height - 1, colour map black then white, palette info 1.
int InitPcxHeader(std::uint8_t* header, int bytesPerLine, int width, int height);
void FillPcxHeader(std::uint8_t* header, int bytesPerLine, int width, int height, const PcxVariant& variant);
// The bytes per line the variant writes for the bitmap.
int PcxBytesPerLine(const MonoBitmap& bitmap, const PcxVariant& variant);
// One row of the bitmap as the variant writes it, before encoding.
std::string PcxRowBytes(const MonoBitmap& bitmap, int y, const PcxVariant& variant);
// The header and every row encoded: a whole PCX file; empty for an empty bitmap or one
// whose size the header cannot hold. `rowEnds`, when given, gets the file's length after
// each row, for writers that send it a part at a time.
std::string PcxFileOf(const MonoBitmap& bitmap, const PcxVariant& variant = {},
                      std::vector<std::size_t>* rowEnds = nullptr);
// Every ESC byte doubled, for printers that read ESC as the start of a command.
std::string StuffEscapes(std::string_view bytes);
