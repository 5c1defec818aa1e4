#include "PrinterDrivers/drvezpl/EzplSettings.h"

#include <cctype>
#include <string>

#include "platform/WinMath.h"

namespace {

bool Is(const std::string& word, const char* name) {
  std::string upper = word;
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  return upper == name;
}

}  // namespace

EzplSettings ParseEzplParams(std::string_view text) {
  EzplSettings s;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    std::size_t end = text.find(' ', i);
    if (end == std::string_view::npos) end = text.size();
    const std::string word(text.substr(i, end - i));
    i = end;
    if (word.empty()) continue;
    if (Is(word, "NV")) s.wholeLabels = true;
    else if (Is(word, "V")) s.wholeLabels = false;
    else if (Is(word, "CB")) s.clearBuffer = true;
    else if (const EzplModel* m = FindEzplModel(word)) {
      s.model = m;
      s.factor = m->factor;
      s.maxWidth = plat::MulDiv(m->maxWidth, m->factor, 100);
      s.maxLength = plat::MulDiv(m->maxLength, m->factor, 100);
      s.speedLow = m->speedLow;
      s.speedHigh = m->speedHigh;
    }
  }
  return s;
}
