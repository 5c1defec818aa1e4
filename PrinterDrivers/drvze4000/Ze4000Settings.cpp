#include "PrinterDrivers/drvze4000/Ze4000Settings.h"

#include <cctype>
#include <string>

#include "PrinterDrivers/shared/ParameterWords.h"

namespace {

enum Word { kRibbon, kExtraFont, kNoStop, kNoStart, kStart, kUsb, kResend, kTime, kLineBreaks, kIgnored };
constexpr const char* kWords[] = {"rib+", "ef", "ns", "np", "sp", "usb", "nv", "-t", "-d", "-c", nullptr};

ParameterWordPolicy Policy() {
  ParameterWordPolicy p;
  p.exactOnly = {"ns", "np", "sp", "usb", "nv", "-t", "-d", "-c"};
  p.stripDoubleUnderscore = false;
  p.quotedWords = false;
  return p;
}

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// "NN(name)" after "ef": the entry number 8-27 and the name inside the parentheses.
void ExtraFont(const std::string& argument, Ze4000Settings& s) {
  if (argument.size() < 4 || !AllDigits(std::string_view(argument).substr(0, 2)) || argument[2] != '(') return;
  const std::size_t close = argument.find(')', 3);
  if (close == std::string::npos) return;
  const int entry = std::stoi(argument.substr(0, 2));
  if (entry < kZe4000FirstExtraEntry || entry >= kZe4000FontEntries) return;
  constexpr std::size_t kLongestName = 99;
  s.extraFonts[std::size_t(entry - kZe4000FirstExtraEntry)] = argument.substr(3, std::min(close - 3, kLongestName));
}

}  // namespace

void ParseZe4000Params(std::string_view text, Ze4000Settings& s) {
  const Ze4000Model* model = s.model;
  s = Ze4000Settings{};
  s.model = model;
  s.ribbonInHeader = s.Model().ribbonInFormat;
  const ParameterWordPolicy policy = Policy();
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = std::min(text.find(' ', at), text.size());
    // an extra font's name in parentheses may hold blanks ("ef08(Arial Bold)")
    const std::size_t open = text.find('(', at);
    if (open < end && text.find(')', open) != std::string_view::npos && text.find(')', open) > end)
      end = std::min(text.find(')', open) + 1, text.size());
    const std::string word(text.substr(at, end - at));
    at = end + 1;
    if (word.empty()) continue;
    if (const Ze4000Model* named = FindZe4000Model(word)) {
      s.model = named;
      s.ribbonInHeader = named->ribbonInFormat;
      continue;
    }
    std::string argument;
    switch (MatchParameterWord(kWords, word, policy, &argument)) {
      case kRibbon:
        if (AllDigits(argument)) {
          s.ribbonAdvanceOn = true;
          s.ribbonAdvance = std::stoi(argument.substr(0, 6));
        }
        break;
      case kExtraFont:
        ExtraFont(argument, s);
        break;
      case kNoStop:
        s.stopBeforeFormat = false;
        break;
      case kNoStart:
        s.startAfterFormat = false;
        break;
      case kStart:
        s.startAfterFormat = true;
        break;
      case kUsb:
        s.usb = true;
        break;
      case kResend:
        s.resendFormat = true;
        break;
      case kTime:
        s.sendTime = true;
        break;
      case kLineBreaks:
        s.lineBreaks = true;
        break;
      default:
        break;
    }
  }
}

Ze4000FontTable Ze4000FontsOf(const Ze4000Settings& s) {
  Ze4000FontTable fonts = Ze4000BuiltinFonts();
  constexpr int kTemplateEntry = 2;  // an extra font is drawn as Swiss Roman
  for (int i = 0; i < kZe4000ExtraFonts; ++i) {
    const std::string& name = s.extraFonts[std::size_t(i)];
    if (name.empty()) continue;
    Ze4000Font f = fonts[kTemplateEntry];
    const int code = kZe4000FirstExtraEntry + i;
    f.name = name;
    f.code = code;
    f.number = code + kZe4000ExtraFontBase;
    fonts[std::size_t(kZe4000FirstExtraEntry + i)] = f;
  }
  return fonts;
}

int Ze4000BuiltinCount(const Ze4000Settings& s) {
  return s.Dialect() == Ze4000Dialect::Angle ? kZe4000AngleFonts : kZe4000BuiltinFonts;
}

int Ze4000HostKind(std::uint32_t letters) {
  struct Kind {
    char first, second;
    int kind;
  };
  static constexpr Kind kKinds[] = {{'D', 'E', 3}, {'E', 'N', 1}, {'S', 'P', 4}, {'F', 'R', 2}};
  // upper case by clearing the letter's case bit
  const char first = char(letters & 0xDF), second = char((letters >> 8) & 0xDF);
  for (const Kind& k : kKinds)
    if (k.first == first && k.second == second) return k.kind;
  return 0;
}
