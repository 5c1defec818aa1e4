#include "PrinterDrivers/drvtoshiba/TecOptionsForm.h"

#include <algorithm>
#include <cctype>

#include "PrinterDrivers/drvtoshiba/TecSettings.h"

namespace {
constexpr std::size_t kFormStopDigits = 4;
constexpr int kFormOrMerge = 4;

bool HasWord(std::string_view text, std::string_view word) {
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    std::size_t end = text.find(' ', i);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view w = text.substr(i, end - i);
    if (w.size() == word.size() && std::equal(w.begin(), w.end(), word.begin(), [](char a, char b) {
          return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
        }))
      return true;
    i = end;
  }
  return false;
}
}  // namespace

std::string TecHostText(std::string_view text) { return text.empty() ? "nv" : std::string(text); }

TecPageValues TecShowValues(std::string_view text, std::string_view codePage) {
  TecSettings s;
  ParseTecParams(text, s);
  TecPageValues v;
  v.optimize = s.optimize;
  v.fast = s.fastBitmap;
  v.reset = s.reset;
  v.rfid = s.rfid;
  v.brace = s.brace;
  v.merge = !s.mergeChosen ? 0 : s.mergeMode == kFormOrMerge ? 2 : 1;
  v.formStop = s.formStop;
  v.formStopText = s.formStop ? std::to_string(s.formStopLength) : "";
  if (!HasWord(text, "GM0") && !HasWord(text, "GM1")) v.merge = 0;
  v.codePage = codePage == std::to_string(kTecDanishCodePage) ? 1 : 0;
  return v;
}

std::string TecComposeValues(const TecPageValues& v) {
  std::string out = v.optimize ? "v" : "nv";
  auto add = [&](bool on, const char* word) {
    if (on) out += std::string(" ") + word;
  };
  add(v.fast, "f");
  add(v.reset, "hr");
  add(v.rfid, "rf");
  add(v.brace, "bbc");
  add(v.merge == 1, "gm0");
  add(v.merge == 2, "gm1");
  if (v.formStop) {
    const std::string digits = v.formStopText.substr(0, kFormStopDigits);
    const bool number = !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) {
      return std::isdigit(static_cast<unsigned char>(c));
    });
    out += " s" + (number ? digits : std::string("0"));
  }
  return out;
}

std::string TecCodePageNumber(const TecPageValues& v) { return v.codePage == 1 ? std::to_string(kTecDanishCodePage) : "0"; }
