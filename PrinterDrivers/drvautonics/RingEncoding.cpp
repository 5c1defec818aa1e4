#include "PrinterDrivers/drvautonics/RingEncoding.h"

#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "platform/text/Codepage.h"

namespace {

constexpr unsigned kOemCodePage = 437;

bool Digit(char c) { return c >= '0' && c <= '9'; }
bool Capital(char c) { return c >= 'A' && c <= 'Z'; }

bool Reserved(char c, int type) {
  return c == '(' || c == ')' || c == '|' || (c == '/' && type != bartype::Code128 && type != bartype::Ean128);
}

}  // namespace

bool RingShiftJisLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

std::string RingEscapeData(std::string_view data, const RingEscapeInput& in) {
  std::string out;
  out.reserve(data.size() * 2);
  bool counter = in.counter, run = false, afterPair = false;
  for (std::size_t i = 0; i < data.size(); ++i) {
    const char c = data[i];
    if (in.raw || (i == 0 && c == '*' && in.barcodeType == bartype::Code39)) {
      out += c;
      continue;
    }
    if (in.shiftJis && RingShiftJisLead(static_cast<unsigned char>(c))) {
      out += c;
      if (i + 1 < data.size()) out += data[++i];
      afterPair = true;
      if (run) counter = run = false;
      continue;
    }
    if (counter) {
      const bool marked = i < in.attributes.size() && in.attributes[i] == '^';
      if (Digit(c) && marked && !run) {
        out += "##";
        run = true;
      } else if (run && (!Digit(c) || !marked)) {
        if (Digit(c)) out += "//";
        counter = run = false;
      }
    }
    if (Reserved(c, in.barcodeType)) {
      // the second half of a double-byte character is never a reserved character
      const bool secondHalf = in.shiftJis && !out.empty() && RingShiftJisLead(static_cast<unsigned char>(out.back())) &&
                              !(in.noKanji && afterPair);
      if (!secondHalf) out += "//";
    }
    out += c;
    afterPair = false;
  }
  return out;
}

std::string RingFilterFontChars(int fontId, std::string_view text) {
  const bool digitsOnly = fontId >= 107 && fontId <= 110;
  const bool digitsAndCapitals = fontId == 111 || fontId == 125;
  if (!digitsOnly && !digitsAndCapitals) return std::string(text);
  std::string out;
  for (char c : text)
    if (Digit(c) || (digitsAndCapitals && Capital(c))) out += c;
  return out;
}

std::string RingShiftJisToJis(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c1 = static_cast<unsigned char>(text[i]);
    if (!RingShiftJisLead(c1) || i + 1 >= text.size()) {
      out += char(c1);
      continue;
    }
    const auto c2 = static_cast<unsigned char>(text[++i]);
    const int row = (c1 - (c1 < 0xA0 ? 0x70 : 0xB0)) * 2;
    if (c2 < 0x9F) {
      out += char(row - 1);
      out += char(c2 - (c2 >= 0x80 ? 0x20 : 0x1F));
    } else {
      out += char(row);
      out += char(c2 - 0x7E);
    }
  }
  return out;
}

std::string RingAnsiToOem(std::string_view text) {
  return plat::FromUtf16(plat::ToUtf16(text, plat::CP_ACP), kOemCodePage);
}
