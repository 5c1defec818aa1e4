// The panel data a card printer reads: the card face turned a quarter, one line per card
// column from the bottom dot up; one-bit panels whole or trimmed, and colour planes of 128
// levels packed in runs.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class QImage;

namespace cardpanel {

// One line of 128-level values packed: runs of three or more as (0x80 + value, count).
std::string PackPlaneRow(const std::uint8_t* values, int count);
// A one-bit line (byte 0 the count byte, then the data) trimmed after its last dot: the
// bytes to send.
std::string TrimPanelRow(std::vector<std::uint8_t>& line);

// The plane of one channel of the face (0 blue, 1 green, 2 red): a dot's ink is
// (255 - channel) / 2. Empty when no dot holds ink; else the packed lines.
std::string ColourPlane(const QImage& face, int channel);
// The one-bit lines of the face: a dot prints when it is black, or with `whitePrints`
// when it is white. `trimmed` gives each line its count byte and cuts it; else the lines
// are whole, and empty when no dot prints.
std::string MonoPanel(const QImage& face, bool whitePrints, bool trimmed);

}  // namespace cardpanel
