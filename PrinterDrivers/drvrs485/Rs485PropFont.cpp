#include "PrinterDrivers/drvrs485/Rs485PropFont.h"

#include <string>

namespace {

// Each term is truncated on its own before the terms are added, as the labeller does.
int Width(unsigned char c, int u, int s) {
  switch (c) {
    case 127:
      return u;
    case '\'':
    case '`':
      return 2 * u;
    case '!': case '(': case ')': case ',': case '.': case ':': case ';': case 'f': case 'r': case '|':
      return 3 * u;
    case '"': case '$': case 's': case 't': case '{': case '}':
      return 7 * u / 2;
    case '+': case '-': case '<': case '=': case '>': case '[': case ']': case '^': case 'a': case 'z': case '~':
      return 4 * u;
    case '#': case 'E': case 'F': case 'L': case 'b': case 'c': case 'd': case 'e': case 'g': case 'h':
    case 'n': case 'p': case 'q': case 'u': case 'v': case 'x': case 'y':
      return 9 * u / 2;
    case 'K': case 'R':
      return 26 * u / 5;
    case 'H': case 'U':
      return 11 * u / 2;
    case 'A': case 'C': case 'G': case 'N': case 'O': case 'Q': case 'V': case 'Y':
      return 6 * u;
    case 'M': case 'w':
      return 7 * u;
    case 'W':
      return 9 * u;
    case 'i': case 'l':
      return u + 3 * s / 4;
    case 'I':
      return u + 4 * s / 5;
    case 'J':
      return 2 * u + 4 * s / 5;
    case 'j':
      return 2 * u + 3 * s / 4 - 3 * s / 8;
    case 'k':
      return 13 * u / 3;
    case 'D':
      return 8 * u / 3 + 5 * u / 2;
    case 'X':
      return 14 * u / 3 + s;
    case 'm':
      return 6 * u / 2 + 2 * (6 * u / 4) + u - 3 * s / 4;
    // the accented letters of code page 1252 the font has take their base letter's width
    case 0xC4:
      return Width('A', u, s);
    case 0xE1: case 0xE0: case 0xE4:
      return Width('a', u, s);
    case 0xD6:
      return Width('O', u, s);
    case 0xF6:
      return Width('o', u, s);
    case 0xDC:
      return Width('U', u, s);
    case 0xFC:
      return Width('u', u, s);
    case 0xE9: case 0xE8:
      return Width('e', u, s);
    default:
      break;
  }
  if (c < 32 || c > 127) return 0;
  // blank, digits and the rest of the printable ASCII: 5 units
  return 5 * u;
}

}  // namespace

Rs485PropLine Rs485MeasurePropLine(std::string_view text, int heightDots, int widthPercent, int weightPercent) {
  const int a = heightDots / 6;
  const int u = ((a * widthPercent * 6) / 100) / 6;
  const int s = (u * weightPercent) / 100;
  Rs485PropLine line;
  line.height = 8 * a;
  for (char c : text) line.width += Width(static_cast<unsigned char>(c), u, s);
  return line;
}
