// The barcode forms of the RING command language: bar widths by type, Code 128 data
// written from the engine's symbol characters (the shared token stream) with its check
// character, and the segments of QR Code data.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "PrinterDrivers/shared/Code128Tokens.h"

// Narrow and wide bar width in dots for a barcode type, ratio index and width setting.
std::pair<int, int> RingBarWidths(int resolution, int ratioIndex, int width, int type);

// The RING form of a Code 128 symbol (up to its stop): code set changes and function codes
// as "/2" to "/8", reserved characters escaped, the check character appended in the set in
// force unless the printer adds it (B103).
std::string RingCode128Text(const std::vector<Code128Token>& tokens, bool printerAddsCheck);

// Data with the segment markers ">N", ">A", ">B", ">K" (">>" for ">") in the QR form:
// segments split by ",", a byte segment with its byte count in four digits.
std::string RingQrSegments(std::string_view data);
