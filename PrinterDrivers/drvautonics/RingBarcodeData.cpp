#include "PrinterDrivers/drvautonics/RingBarcodeData.h"

#include <cstdio>

#include "PrinterDrivers/framework/codes/BarCodes.h"

namespace {

std::string TwoDigits(int v) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", v);
  return b;
}

// A character of code set A or B as the printer takes it.
std::string Character(std::uint8_t c) {
  switch (c) {
    case '(':
      return "//(";
    case ')':
      return "//)";
    case '|':
      return "//|";
    case '/':
      return "/0";
    default:
      // control characters in caret form: "/@" for NUL, "/A" for SOH ...
      return c < 32 ? std::string("/") + char(c + 64) : std::string(1, char(c));
  }
}

// Set changes and function codes; FNC4 is written as the code of the set in force.
constexpr Code128Notation kRingNotation{
    {"/7", "/6", "/5"}, {"/7", "/6", "/5"}, "/4", {"/8", "/3", "/2", nullptr}, false, Character, {"/7", "/6"}};

std::string CheckCharacter(int v, char set) {
  if (set == 'C') {
    if (v >= 100) return "/" + std::to_string(v - 94);
    return TwoDigits(v);
  }
  if (v >= 96) return "/" + std::to_string(v - 94);
  if (v < 64 || set == 'B') return Character(std::uint8_t(v + 32));
  return Character(std::uint8_t(v - 64));
}

// How the narrow and wide bars of each bar type follow from the width code; a type without
// a row has bars of one width.
enum class Bars { Even, ByRatio, EanUpc, Code128, Code93 };
constexpr struct {
  bartype::Code type;
  Bars bars;
} kBars[] = {
    {bartype::Codabar, Bars::ByRatio},      {bartype::Code39, Bars::ByRatio},   {bartype::Interleaved25, Bars::ByRatio},
    {bartype::Industrial25, Bars::ByRatio}, {bartype::Matrix25, Bars::ByRatio}, {bartype::Ean13, Bars::EanUpc},
    {bartype::Ean8, Bars::EanUpc},          {bartype::UpcA, Bars::EanUpc},      {bartype::UpcE, Bars::EanUpc},
    {bartype::Code128, Bars::Code128},      {bartype::Ean128, Bars::Code128},   {bartype::Code93, Bars::Code93},
};
Bars BarsOf(int type) {
  for (const auto& b : kBars)
    if (b.type == type) return b.bars;
  return Bars::Even;
}

}  // namespace

std::pair<int, int> RingBarWidths(int resolution, int ratioIndex, int w, int type) {
  if (w == 0) w = 1;
  const auto byResolution = [&]() -> std::pair<int, int> {
    if (resolution >= 236) return {4, 8};
    if (resolution < 157) return {2, 4};
    return {3, 6};
  };
  switch (BarsOf(type)) {
    case Bars::ByRatio:
      if (ratioIndex == 0) return {w, 3 * w};
      if (ratioIndex == 1) return {2 * w, 5 * w};
      if (ratioIndex == 2) return {w, 2 * w};
      return {w, w};
    case Bars::EanUpc:
      if (w == 2) return {4, 8};
      if (w == 3) return {6, 12};
      if (w >= 4) return {7, 14};
      return {3, 6};
    case Bars::Code128:
      if (resolution == 80 && w > 6) w = 6;
      if (resolution == 80 || w < 8) {
        if (w == 5) return {9, 18};
        if (w == 6) return {12, 24};
        if (w == 7) return byResolution();
        return {w + 2, 2 * w + 4};
      }
      return byResolution();
    case Bars::Code93:
      return {w + 1, 2 * w + 2};
    case Bars::Even:
      break;
  }
  return {w, w};
}

std::string RingCode128Text(const std::vector<Code128Token>& tokens, bool printerAddsCheck) {
  std::string out = RenderCode128(tokens, kRingNotation);
  // a symbol without a start is read in set A
  const char set = !tokens.empty() && tokens[0].op == Code128Op::Start ? Code128SetAfter(tokens) : 'A';
  if (!printerAddsCheck) out += CheckCharacter(Code128CheckValue(tokens), set);
  return out;
}

std::string RingQrSegments(std::string_view data) {
  std::string out;
  std::size_t countAt = std::string::npos;  // where a byte segment's count goes
  int bytes = 0;
  bool first = true;
  const auto closeByteSegment = [&] {
    if (countAt == std::string::npos) return;
    char b[8];
    std::snprintf(b, sizeof b, "%04d", bytes);
    out.insert(countAt, b);
    countAt = std::string::npos;
  };
  for (std::size_t i = 0; i < data.size(); ++i) {
    const char c = data[i];
    if (c == '>' && i + 1 < data.size()) {
      const char m = data[i + 1];
      if (m == '>') {
        out += '>';
        ++bytes;
        ++i;
        continue;
      }
      if (m == 'N' || m == 'A' || m == 'B' || m == 'K') {
        closeByteSegment();
        if (!first) out += ',';
        first = false;
        out += m;
        if (m == 'B') {
          countAt = out.size();
          bytes = 0;
        }
        ++i;
        continue;
      }
    }
    out += c;
    ++bytes;
  }
  closeByteSegment();
  return out;
}
