#include "PrinterDrivers/drvbixolon/BixSettings.h"

#include <cctype>
#include <string>

#include "PrinterDrivers/drvbixolon/BixModels.h"
#include "platform/WinMath.h"

namespace {

constexpr const char* kOptionWords[] = {"rf",   "FLASH", "DB",   "SB",   "ct0",  "ct1",  "ct2",
                                        "ct3",  "ct4",   "ct5",  "ct6",  "ct7",  "ct8",  "ct9",
                                        "ct10", "ct11",  "ct12", "ct13", "ct14", "ct15", ""};
constexpr int kSmallModel = 42;  // the one model with the short code-page and country lists
constexpr int kHighestCountry = 15;

void ApplyModel(int row, BixSettings& out) {
  const BixModelRow& m = BixModels()[std::size_t(row)];
  out.model = row;
  out.factor = m.factor;
  out.maxWidth = plat::MulDiv(m.maxWidth, m.factor, 100);
  out.maxLength = plat::MulDiv(m.maxLength, m.factor, 100);
  out.highestSpeed = m.highestSpeed;
  out.speedOffset = m.speedOffset;
  out.cutter = m.cutter;
  out.thermalTransfer = m.thermalTransfer;
  const bool small = row == kSmallModel;
  out.codePages = small ? 10 : 22;
  out.countries = small ? 7 : 16;
  out.highestFont = small ? kBixBasicFonts : kBixExtendedFonts;
}

int CountryOf(const std::string& digits) {
  if (digits.empty() || digits.size() > 2) return 0;
  for (char c : digits)
    if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
  const int n = std::stoi(digits);
  return n >= 1 && n <= kHighestCountry ? n : 0;
}

}  // namespace

void ParseBixolonParameters(std::string_view text, BixSettings& out) {
  out = BixSettings{};
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    std::size_t end = text.find(' ', i);
    if (end == std::string_view::npos) end = text.size();
    std::string word(text.substr(i, end - i));
    i = end;
    if (word.empty()) break;
    for (char& c : word) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (const int row = BixModelByName(word); row >= 0) {
      ApplyModel(row, out);
    } else if (word == "RF") {
      out.rfid = true;
    } else if (word == "FLASH") {
      out.flash = true;
    } else if (word == "DB") {
      out.bufferingChosen = out.doubleBuffering = true;
      out.maxLength /= 2;
    } else if (word == "SB") {
      out.bufferingChosen = true;
      out.doubleBuffering = false;
    } else if (word.rfind("CT", 0) == 0) {
      out.countryChosen = true;
      out.country = CountryOf(word.substr(2));
    }
  }
}

const char* const* BixOptionWords() { return kOptionWords; }
