#include "PrinterDrivers/drvze4000/Ze4000ParamsForm.h"

#include "PrinterDrivers/drvze4000/Ze4000Settings.h"

namespace {
constexpr std::size_t kLongestRibbonText = 5;
}  // namespace

void Ze4000ShowValues(const std::string& model, const std::string& text, Ze4000PageValues& v) {
  Ze4000Settings s;
  ParseZe4000Params(model + " " + text, s);
  v.optimise = !s.resendFormat;
  v.fonts.clear();
  for (const std::string& name : s.extraFonts)
    if (!name.empty()) v.fonts.push_back(name);
  v.ribbon = s.ribbonAdvanceOn;
  v.ribbonText = s.ribbonAdvanceOn ? std::to_string(s.ribbonAdvance).substr(0, kLongestRibbonText) : std::string();
  v.usb = s.usb;
  v.start = !s.usb && s.startAfterFormat;
  v.stop = !s.usb && s.stopBeforeFormat;
  v.time = s.sendTime;
  v.lineBreaks = s.lineBreaks;
  v.fontsVisible = s.Model().extraFonts;
  v.ribbonEditVisible = v.ribbon;
  v.startStopEnabled = !v.usb;
}

std::string Ze4000ComposeValues(const Ze4000PageValues& v) {
  std::vector<std::string> words;
  if (!v.optimise) words.push_back("nv");
  for (std::size_t i = 0; i < v.fonts.size() && i < std::size_t(kZe4000ExtraFonts); ++i) {
    std::string number = std::to_string(kZe4000FirstExtraEntry + int(i));
    if (number.size() < 2) number.insert(0, "0");
    words.push_back("ef" + number + "(" + v.fonts[i] + ")");
  }
  if (v.ribbon) {
    std::string digits;
    for (char c : v.ribbonText)
      if (c >= '0' && c <= '9') digits += c;
    words.push_back("rib+" + (digits.empty() ? std::string("0") : digits));
  }
  if (!v.usb) words.push_back(v.start ? "sp" : "np");
  if (!v.usb && !v.stop) words.push_back("ns");
  if (v.usb) words.push_back("usb");
  if (v.time) words.push_back("-t");
  if (v.lineBreaks) words.push_back("-d");
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

void Ze4000UsbTicked(Ze4000PageValues& v) {
  v.start = v.stop = !v.usb;
  v.startStopEnabled = !v.usb;
}
