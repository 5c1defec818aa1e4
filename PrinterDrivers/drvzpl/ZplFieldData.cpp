// Field data as the printer receives it: nothing in it ends the field or starts a command.
#include <cstdio>
#include <cstring>

#include "PrinterDrivers/drvzpl/ZplDriver.h"

namespace {

// The bytes the printer reads as commands wherever they stand: the prefixes in force and,
// in binary mode, the format start, format end and field separator bytes; and NUL (a Code 128
// set-A data character), which a stream must not carry raw.
struct SpecialBytes {
  char bytes[6];
  std::size_t count;
};
SpecialBytes SpecialOf(const ZplSettings& st) {
  return {{'\0', st.formatPrefix, st.controlPrefix, '\x02', '\x03', '\x0F'}, st.binary ? 6u : 3u};
}
bool Special(const ZplSettings& st, unsigned char c) {
  const SpecialBytes special = SpecialOf(st);
  return std::memchr(special.bytes, c, special.count) != nullptr;
}

// The ^FH indicator: '_' unless that is a prefix, then the first candidate that is none.
char HexIndicator(const ZplSettings& st) {
  for (const char* c = "_#!:;<=?/.-+*)($"; *c; ++c)
    if (!Special(st, static_cast<unsigned char>(*c))) return *c;
  return '_';
}

}  // namespace

bool ZplDataNeedsEscapes(const ZplSettings& st, std::string_view data) {
  // each special byte looked for in the whole data at once
  if (data.empty()) return false;
  const SpecialBytes special = SpecialOf(st);
  for (std::size_t k = 0; k < special.count; ++k)
    if (std::memchr(data.data(), special.bytes[k], data.size())) return true;
  return false;
}

namespace {

// `also`: one more byte to escape (0 for none).
std::string EscapeData(const ZplSettings& st, std::string_view data, char also, char* indicator) {
  *indicator = 0;
  const bool withAlso = also && data.find(also) != std::string_view::npos;
  if (!withAlso && !ZplDataNeedsEscapes(st, data)) return std::string(data);
  const char mark = HexIndicator(st);
  *indicator = mark;
  std::string out;
  out.reserve(data.size() + 8);
  for (unsigned char c : data) {
    if (Special(st, c) || c == static_cast<unsigned char>(mark) || (also && c == static_cast<unsigned char>(also))) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%c%02X", mark, c);
      out += hex;
    } else {
      out += char(c);
    }
  }
  return out;
}

}  // namespace

std::string ZplEscapeData(const ZplSettings& st, std::string_view data, char* indicator) {
  return EscapeData(st, data, 0, indicator);
}

std::string ZplEscapeSerialData(const ZplSettings& st, std::string_view data, char* indicator) {
  return EscapeData(st, data, ',', indicator);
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
