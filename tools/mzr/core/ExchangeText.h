// How the exchange history shows what went to the printer and what came back.
#pragma once
#include <string>
#include <string_view>

namespace mzr {

enum class DisplayMode { Ascii, Hex };

// Sent bytes with ENQ, LF, CR and CAN named ("<ENQ>", ...), the rest as they are.
std::string SentText(std::string_view bytes);
// Received bytes: in Hex every byte as "0x%02X "; in Ascii up to the first NUL with ACK,
// CR, NAK and CAN named and LF named and followed by a line break, except after a status
// command ("!S", "!S G": one or two bytes in hexadecimal) or ENQ (the first byte).
std::string AnswerText(std::string_view bytes, DisplayMode mode, std::string_view lastSent);

}  // namespace mzr
