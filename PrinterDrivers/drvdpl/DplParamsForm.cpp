#include "PrinterDrivers/drvdpl/DplParamsForm.h"

#include <charconv>
#include <cstdio>

#include "PrinterDrivers/drvdpl/DplSettings.h"

namespace {

constexpr int kCustomDefaultDpi = 200;

// A whole number, the whole text (blanks around it allowed); false for anything else.
bool Number(const std::string& text, int* out) {
  const std::size_t first = text.find_first_not_of(' ');
  const std::size_t last = text.find_last_not_of(' ');
  if (first == std::string::npos) return false;
  int value = 0;
  const char* begin = text.data() + first;
  const char* end = text.data() + last + 1;
  const auto [stop, error] = std::from_chars(begin, end, value);
  if (error != std::errc() || stop != end) return false;
  *out = value;
  return true;
}

int DotIndex(int dots) { return dots == 2 ? 1 : dots == 3 ? 2 : 0; }

}  // namespace

std::string DplHostText(const std::string& text) { return text.empty() ? "nv" : text; }

void DplShowValues(const std::string& model, const std::string& text, DplPageValues& v) {
  DplSettings s;
  ParseDplParams(model + " " + DplHostText(text), s);
  const DplDerived d = ApplyDplModel(s);
  v.optimise = s.optimise;
  v.extraMemory = s.extraMemory;
  v.monochrome = s.monochrome;
  switch (s.customDpi) {
    case 0:
      v.resolution = DplPageValues::kDefault;
      break;
    case 300:
      v.resolution = DplPageValues::k300;
      break;
    case 403:
      v.resolution = DplPageValues::k403;
      break;
    case 600:
      v.resolution = DplPageValues::k600;
      break;
    default:
      v.resolution = DplPageValues::kCustom;
      if (!v.dpiFocused) v.dpiText = std::to_string(s.customDpi);
  }
  v.dpiVisible = v.resolution == DplPageValues::kCustom;
  v.graphic = d.pcx ? 0 : 1;
  v.graphicVisible = DplModelOf(s).col(DPL_Graphics) == kDplGraphicsEither;
  v.formStop = s.formStop != 0;
  if (v.formStop && !v.formStopFocused) v.formStopText = std::to_string(s.formStop);
  v.formStopVisible = v.formStop;
  v.dotWidth = DotIndex(s.dotWidth);
  v.dotHeight = DotIndex(s.dotHeight);
  v.sensor = s.sensorSet ? s.sensor + 1 : 0;
}

std::string DplComposeValues(const DplPageValues& v) {
  std::string words = v.optimise ? "v" : "nv";
  auto add = [&words](const std::string& w) { words += " " + w; };
  if (v.extraMemory) add("m512");
  int dpi = 0;
  switch (v.resolution) {
    case DplPageValues::k300:
      add("dpi=300");
      break;
    case DplPageValues::k403:
      add("dpi=403");
      break;
    case DplPageValues::k600:
      add("dpi=600");
      break;
    case DplPageValues::kCustom:
      if (Number(v.dpiText, &dpi)) add("dpi=" + std::to_string(dpi));
      break;
    default:
      break;
  }
  if (v.monochrome) add("bw");
  if (v.graphic == 1) add("hex");
  int stop = 0;
  if (v.formStop && Number(v.formStopText, &stop) && stop > 0 && stop <= 999) {
    char word[16];
    std::snprintf(word, sizeof word, "f%03d", stop);
    add(word);
  }
  if (v.dotWidth > 0) add("w" + std::to_string(v.dotWidth + 1));
  if (v.dotHeight > 0) add("h" + std::to_string(v.dotHeight + 1));
  if (v.sensor > 0) add("s" + std::to_string(v.sensor - 1));
  return words;
}

void DplResolutionChosen(DplPageValues& v) {
  int dpi = 0;
  if (v.resolution == DplPageValues::kCustom && !(Number(v.dpiText, &dpi) && dpi > 0))
    v.dpiText = std::to_string(kCustomDefaultDpi);
}

void DplFormStopTicked(DplPageValues& v) {
  int stop = 0;
  if (v.formStop && !(Number(v.formStopText, &stop) && stop > 0)) v.formStopText = "1";
}
