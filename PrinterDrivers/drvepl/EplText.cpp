/*
 * Converts field texts between the ANSI code page and the job's OEM code page, and decides what a
 * resident font can print. EplPrintableText joins these steps: it converts to OEM, blanks what the
 * font or the code page lacks, and converts back. EplDataField builds the quoted data of a command
 * and uses EplLineSafe to refuse bytes that would break the line. The font tables hold OEM byte
 * values, so text must be converted before it is checked against them.
 */
#include "PrinterDrivers/drvepl/EplText.h"

#include <initializer_list>

#include "platform/text/Codepage.h"

namespace {

// The position is the index used in the job, so the order must not change.
constexpr unsigned kCodePages[] = {437, 850, 852, 860, 863, 865};

struct Range {
  int first, last;
};
using Ranges = std::initializer_list<Range>;

// Both ends of a range belong to it; a single byte is written as a range with equal ends.
bool In(Ranges ranges, int b) {
  for (const Range& r : ranges)
    if (b >= r.first && b <= r.last) return true;
  return false;
}

// The bytes above 127 the resident fonts print, by country code: fonts 1-4, then font 5.
struct CountryBytes {
  // The ranges are initializer lists, which refer to their arrays without owning them. The tables
  // below keep those arrays alive, so entries should be handed on by reference.
  int country;
  Ranges fonts, font5;
};

const CountryBytes kCountries[] = {
    {1,
     {{128, 157}, {159, 168}, {171, 173}, {181, 183}, {189, 189}, {198, 199}, {210, 212}, {214, 216}, {222, 222},
      {224, 230}, {233, 233}, {235, 235}, {242, 245}, {248, 248}},
     {{128, 128}, {142, 144}, {146, 146}, {153, 154}, {156, 157}, {159, 159}, {165, 165}, {171, 172}, {181, 183},
      {189, 189}, {199, 199}, {210, 212}, {214, 216}, {222, 222}, {224, 227}, {229, 229}, {233, 233}, {235, 235}}},
    {2,
     {{128, 132}, {135, 135}, {137, 137}, {140, 140}, {142, 142}, {144, 144}, {147, 148}, {153, 154}, {160, 163},
      {181, 182}, {211, 211}, {214, 215}, {224, 226}, {229, 229}, {233, 233}, {245, 245}, {248, 248}},
     {{128, 128}, {142, 142}, {144, 144}, {153, 154}, {181, 182}, {211, 211}, {214, 215}, {224, 226}, {233, 233}}},
    {3,
     {{128, 157}, {159, 169}, {171, 172}, {225, 225}, {230, 230}, {248, 248}},
     {{128, 128}, {134, 134}, {137, 137}, {139, 140}, {142, 146}, {150, 150}, {152, 157}, {159, 159}, {165, 165},
      {169, 169}, {171, 172}, {225, 225}}},
    {4,
     {{128, 151}, {153, 157}, {159, 159}, {162, 163}, {168, 168}, {171, 173}, {225, 225}, {230, 230}, {248, 248}},
     {{128, 128}, {132, 132}, {142, 142}, {144, 146}, {148, 149}, {153, 157}, {159, 159}, {166, 166}, {168, 168},
      {171, 172}, {225, 225}}},
    {5,
     {{128, 157}, {159, 168}, {171, 172}, {225, 225}, {230, 230}, {248, 248}},
     {{128, 128}, {142, 144}, {146, 146}, {153, 154}, {156, 157}, {159, 159}, {165, 165}, {171, 172}, {225, 225}}},
};
const CountryBytes kOtherCountry{
    0,
    {{128, 156}, {159, 168}, {171, 173}, {225, 225}, {230, 230}, {248, 248}},
    {{128, 128}, {142, 144}, {146, 146}, {153, 156}, {159, 159}, {165, 165}, {170, 172}, {225, 225}}};

// A code without its own entry, such as 49, gets the common set; there is no failure result.
const CountryBytes& Country(int code) {
  for (const CountryBytes& c : kCountries)
    if (c.country == code) return c;
  return kOtherCountry;
}

// The two-character code a clock mark stands for.
const char* ClockCode(char kind) { return kind == kEplTimeCode ? "TT" : "TD"; }

}  // namespace

unsigned EplCodePage(int index) { return index >= 0 && index < 6 ? kCodePages[index] : kCodePages[0]; }

std::string EplToPrinterBytes(std::string_view ansi, int codePageIndex) {
  if (plat::PlainAsciiIn(ansi, plat::CP_ACP)) return std::string(ansi);
  // The way between the two code pages leads through UTF-16. Index 1, for example, selects 850.
  return plat::FromUtf16(plat::AnsiToUtf16(ansi), EplCodePage(codePageIndex));
}

std::string EplFromPrinterBytes(std::string_view oem, int codePageIndex) {
  if (plat::PlainAsciiIn(oem, EplCodePage(codePageIndex))) return std::string(oem);
  return plat::Utf16ToAnsi(plat::ToUtf16(oem, EplCodePage(codePageIndex)));
}

bool EplFontPrints(int eplFont, int country, unsigned char byte) {
  const int b = byte;
  if (eplFont == 5) {
    // Font 5 has capitals but no small letters, and it also lacks the double quote, byte 34.
    if (In({{32, 32}, {35, 38}, {43, 57}, {65, 90}, {92, 92}}, b)) return true;
    return b >= 128 && In(Country(country).font5, b);
  }
  // Bytes 123 to 127 are outside both this range and the country tables, so "{" and "~" do not
  // print.
  if (b == 20 || b == 21 || (b >= 32 && b <= 122)) return true;
  return b >= 128 && In(Country(country).fonts, b);
}

std::string EplPrintableText(std::string_view ansi, int eplFont, int country, int codePageIndex) {
  std::string oem = EplToPrinterBytes(ansi, codePageIndex);
  for (std::size_t i = 0; i < oem.size(); ++i) {
    // A '?' in the result is genuine only if the source has one at the same place. With different
    // lengths the positions no longer correspond, so each '?' counts as missing; the length test
    // also keeps the index within the source.
    const bool missing = oem[i] == '?' && (oem.size() != ansi.size() || ansi[i] != '?');  // not in the code page
    if (missing || !EplFontPrints(eplFont, country, static_cast<unsigned char>(oem[i]))) oem[i] = ' ';
  }
  return EplFromPrinterBytes(oem, codePageIndex);
}

// Quotes are opened only when a plain character needs them, so empty data gives an empty field
// without quotes. The text "On " followed by a date mark becomes "On "TD.
std::optional<std::string> EplDataField(std::string_view data) {
  std::string out;
  bool open = false;
  for (std::size_t i = 0; i < data.size(); ++i) {
    const char c = data[i];
    // The mark and the byte after it are used up together. A mark at the very end has no partner,
    // falls through to the check below and makes the result null.
    if (c == kEplClockMark && i + 1 < data.size()) {
      if (open) out += '"';
      open = false;
      out += ClockCode(data[++i]);
      continue;
    }
    if (!EplLineSafe(std::string_view(&c, 1))) return std::nullopt;
    if (!open) out += '"';
    open = true;
    // The escape goes in front of the character itself: A"B becomes "A\"B".
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  if (open) out += '"';
  return out;
}

bool EplLineSafe(std::string_view data) {
  for (char c : data) {
    // Where char is signed, bytes from 128 up would compare as negative and be refused as control
    // bytes without this conversion.
    const auto b = static_cast<unsigned char>(c);
    // the fonts print 20 and 21; other control bytes would end or break the command line
    if (b < 32 && b != 20 && b != 21) return false;
  }
  return true;
}
