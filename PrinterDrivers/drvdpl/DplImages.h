// Pictures as the DPL printer stores them: Datamax hex image records or a PCX file.
#pragma once
#include <string>

#include "PrinterDrivers/framework/ColourBitmap.h"

// Rows top-down, a set bit white (the bitmap's own sense).
using DplPicture = OneBitPicture;

// The hex image records from the lowest row up, equal rows as runs, ending with "FFFF" and
// an empty line; each record a line. Empty when a row is too wide for its two-digit count.
std::string DplHexImageRecords(const DplPicture& picture);
// A 1-bit PCX file (version 5, run-length coded), rows top-down, 1 white.
std::string DplPcxImage(const DplPicture& picture);
// The largest picture row the hex record's two-digit byte count can carry.
inline constexpr int kDplHexRowBytes = 255;
