// Field data as the printer receives it: nothing in it ends the field or starts a command.
#include <cstdio>

#include "PrinterDrivers/drvzpl/ZplDriver.h"

namespace {

// The bytes the printer reads as commands wherever they stand: the prefixes in force and,
// in binary mode, the format start, format end and field separator bytes; and NUL (a Code 128
// set-A data character), which a stream must not carry raw.
bool Special(const ZplSettings& st, unsigned char c) {
  if (c == 0 || c == static_cast<unsigned char>(st.formatPrefix) || c == static_cast<unsigned char>(st.controlPrefix))
    return true;
  return st.binary && (c == 0x02 || c == 0x03 || c == 0x0F);
}

// The ^FH indicator: '_' unless that is a prefix, then the first candidate that is none.
char HexIndicator(const ZplSettings& st) {
  for (const char* c = "_#!:;<=?/.-+*)($"; *c; ++c)
    if (!Special(st, static_cast<unsigned char>(*c))) return *c;
  return '_';
}

}  // namespace

bool ZplDataNeedsEscapes(const ZplSettings& st, std::string_view data) {
  for (unsigned char c : data)
    if (Special(st, c)) return true;
  return false;
}

std::string ZplEscapeData(const ZplSettings& st, std::string_view data, char* indicator) {
  *indicator = 0;
  if (!ZplDataNeedsEscapes(st, data)) return std::string(data);
  const char mark = HexIndicator(st);
  *indicator = mark;
  std::string out;
  out.reserve(data.size() + 8);
  for (unsigned char c : data) {
    if (Special(st, c) || c == static_cast<unsigned char>(mark)) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%c%02X", mark, c);
      out += hex;
    } else {
      out += char(c);
    }
  }
  return out;
}

const char* ZplCode128Escape(char c) {
  switch (c) {
    case '>':
      return ">0";
    case '^':
      return "><";
    case '~':
      return ">=";
    default:
      return nullptr;
  }
}
