#include "tools/mzr/core/ExchangeText.h"

#include <cstdio>

namespace mzr {

namespace {

std::string Hex(unsigned char c, const char* form) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, form, unsigned(c));
  return buffer;
}

}  // namespace

std::string SentText(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    switch (c) {
      case 0x05: out += "<ENQ>"; break;
      case 0x0A: out += "<LF>"; break;
      case 0x0D: out += "<CR>"; break;
      case 0x18: out += "<CAN>"; break;
      default: out += c;
    }
  }
  return out;
}

std::string AnswerText(std::string_view bytes, DisplayMode mode, std::string_view lastSent) {
  std::string out;
  if (bytes.empty()) return out;
  if (mode == DisplayMode::Hex) {
    for (char c : bytes) out += Hex(static_cast<unsigned char>(c), "0x%02X ");
    return out;
  }
  if (lastSent == "!S\r\n" || lastSent == "!S G\r\n") {
    out = Hex(static_cast<unsigned char>(bytes[0]), "0x%02X");
    if (bytes.size() >= 2) out += ", " + Hex(static_cast<unsigned char>(bytes[1]), "0x%02X");
    return out;
  }
  if (lastSent == "\x05") return Hex(static_cast<unsigned char>(bytes[0]), "0x%02X");
  for (char c : bytes) {
    if (c == '\0') break;
    switch (c) {
      case 0x06: out += "<ACK>"; break;
      case 0x0A: out += "<LF>\n"; break;
      case 0x0D: out += "<CR>"; break;
      case 0x15: out += "<NAK>"; break;
      case 0x18: out += "<CAN>"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace mzr
