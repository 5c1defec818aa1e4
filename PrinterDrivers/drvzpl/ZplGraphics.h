// Graphic data of the ZPL driver: rows of a one-bit picture as ZPL hex (with the printer's
// run-length compression or plain) or as ":Z64:" data (deflate, Base64 and a CRC-16).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A one-bit picture, rows top-down, `rowBytes` each (padded to 16 bits), a set bit = ink
// (ZPL's sense) once ZplInkRows has turned it.
struct ZplPicture {
  int width = 0, rows = 0, rowBytes = 0;
  std::vector<std::uint8_t> bits;
};

// Windows' 1 is white, ZPL's 1 black: inverts the first ceil(width / 8) bytes of each row,
// keeps only the picture's bits of the last one and sets the padding bytes to 0.
void ZplInkRows(ZplPicture& picture);

struct ZplGraphicText {
  std::string text;   // as sent, line ends included
  std::size_t count;  // the data characters of a ^GFA header
};
// Hex rows: compressed (repeated digits as counts, a row equal to the one before as ':')
// or, for printers without the compression, one hex row and CR LF each. The text is
// written into `room`, whose memory is used again (a text made for every label).
ZplGraphicText ZplHexGraphic(const ZplPicture& picture, bool compress, std::string room = {});
// ":Z64:", Base64 of the zlib stream of all rows, ":", the CRC as four hex digits, CR LF.
// An empty text when the compressor fails.
ZplGraphicText ZplZ64Graphic(const ZplPicture& picture);
// CRC-16 with the polynomial 0x1021, start 0, no reflection and no final XOR.
std::uint16_t ZplCrc16(std::string_view text);
std::string ZplBase64(const std::uint8_t* data, std::size_t size);
