#include "PrinterDrivers/drvtoshiba/TecSettings.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "PrinterDrivers/drvtoshiba/TecModels.h"

namespace {
constexpr int kOrMerge = 4;
constexpr const char* kOptionWords[] = {"F", "GM0", "GM1", "RF", "HR", "BBC", "NV", "V", ""};
}  // namespace

void ParseTecParams(std::string_view text, TecSettings& out) {
  out = TecSettings{};
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    std::size_t end = text.find(' ', i);
    if (end == std::string_view::npos) end = text.size();
    std::string word(text.substr(i, end - i));
    i = end;
    if (word.empty()) continue;
    for (char& c : word) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (const int model = TecModelByName(word)) out.model = model;
    else if (word == "NV") out.optimize = false;
    else if (word == "V") out.optimize = true;
    else if (word == "F") out.fastBitmap = true;
    else if (word == "HR") out.reset = true;
    else if (word == "RF") out.rfid = true;
    else if (word == "BBC") out.brace = true;
    else if (word == "GM0" || word == "GM1") {
      out.mergeChosen = true;
      out.mergeMode = word == "GM1" ? kOrMerge : 0;
    } else if (word[0] == 'S') {
      const std::string digits = word.substr(1);
      const bool number = !digits.empty() && digits.size() <= 6 &&
                          std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
      out.formStop = true;
      out.formStopLength = number ? std::stoi(digits) : 0;
    }
  }
}

const char* const* TecOptionWords() { return kOptionWords; }
