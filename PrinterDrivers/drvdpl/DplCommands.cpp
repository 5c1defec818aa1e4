#include "PrinterDrivers/drvdpl/DplCommands.h"

#include <cstdio>

char DplMultiplier(int v) {
  if (v <= 1) return '1';
  if (v <= 9) return char('0' + v);
  if (v <= 24) return char(v + 55);
  return 'O';
}

std::string DplDigits(int value, int width) {
  char text[24];
  std::snprintf(text, sizeof text, "%0*d", width, value);
  return text;
}

std::string DplRecordLine(const DplFieldRecord& r, std::string_view data) {
  char text[32];
  std::snprintf(text, sizeof text, "%c%c%c%c%03d%04d%04d", char('1' + (r.rotation & 3)), r.id,
                DplMultiplier(r.widthMultiplier), DplMultiplier(r.heightMultiplier), r.size, r.row, r.column);
  std::string line = text;
  line += data;
  line += "\r\n";
  return line;
}

bool DplPrintableData(std::string_view data, bool clockCodes) {
  for (std::size_t i = 0; i < data.size(); ++i) {
    const auto c = static_cast<unsigned char>(data[i]);
    if (clockCodes && c == 0x02 && i + 1 < data.size() && data[i + 1] == 'T') continue;
    if (c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

int DplRow(int labelLength, int y) {
  const int row = DplUnits(labelLength - y);
  return row < 0 ? 0 : row;
}

int DplColumn(int x) { return DplUnits(x); }

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The codes of one date pattern after STX 'T'.
void DatePattern(std::string_view pattern, std::string& out) {
  std::size_t i = 0;
  auto at = [&](std::string_view two) { return pattern.substr(i, 2) == two; };
  while (i < pattern.size()) {
    if (at("YY")) {
      // a written century ("20YY") is the printer's to fill in
      if (out.size() >= 2 && IsDigit(out[out.size() - 1]) && IsDigit(out[out.size() - 2])) out.resize(out.size() - 2);
      out += "RSTU";
      i += 2;
    } else if (at("MM") || at("DD")) {
      out += pattern[i] == 'M' ? "EF" : "PQ";
      i += 2;
      // an offset belongs to the engine's dates, not to the printer's clock
      if (i < pattern.size() && pattern[i] == '+') {
        ++i;
        while (i < pattern.size() && IsDigit(pattern[i])) ++i;
      }
    } else if (at("hh")) {
      out += "VW";
      i += 2;
    } else if (at("mm")) {
      out += "Za";
      i += 2;
    } else if (at("ss")) {
      out += "gh";
      i += 2;
    } else {
      out += pattern[i++];
    }
  }
}

}  // namespace

std::string DplDateCodes(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text.substr(i, 2) != "<<") {
      out += text[i++];
      continue;
    }
    const std::size_t close = text.find(">>", i + 2);
    const std::size_t end = close == std::string_view::npos ? text.size() : close;
    if (i + 2 < text.size() && text[i + 2] == 'd') {
      out += '\x02';
      out += 'T';
      DatePattern(text.substr(i + 3, end - (i + 3)), out);
    }
    i = close == std::string_view::npos ? text.size() : close + 2;
  }
  return out;
}

bool DplHasDateEscape(std::string_view text) { return text.find("<<d") != std::string_view::npos; }

namespace {

// Data characters: "&" doubled, control characters as the lower-case letters after them.
std::string DplCode128Data(std::uint8_t c) {
  if (c == '&') return "&&";
  return std::string(1, char(c < 32 ? c + 96 : c));
}

// Starts by their letter, set changes and functions as "&A" to "&G"; FNC4 is written as the
// code of the set in force.
constexpr Code128Notation kDplCode128{{"A", "B", "C"}, {"&F", "&E", "&D"}, "&C",        {"&G", "&B", "&A", nullptr},
                                      false,           DplCode128Data,     {"&F", "&E"}};

}  // namespace

std::string DplCode128(const std::vector<Code128Token>& tokens) { return RenderCode128(tokens, kDplCode128); }
