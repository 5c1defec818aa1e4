#include "PrinterDrivers/drvesclabel/SatoParamsForm.h"

#include <charconv>

#include "PrinterDrivers/drvesclabel/SatoDriver.h"

namespace {

// A whole number, the whole text; 0 for anything else, as the page counts it.
int EditNumber(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

}  // namespace

std::string SatoHostText(const std::string& text) { return text.empty() ? "nv" : text; }

void SatoShowValues(const std::string& model, const std::string& text, SatoPageValues& v) {
  // the words as a session reads them, on a session of the page's own
  TextPrinterState tp;
  SatoState z;
  TextPrinterSession s{};
  s.tp = &tp;
  s.driver = &z;
  s.base.factor = 100;
  ParameterWordPolicy policy;
  policy.exactOnly = {};
  const std::string words = model + " " + SatoHostText(text);
  RunParameterWords(words.c_str(), kSatoKeywords, policy, SatoWordHooks(), &s.base);
  v.optimise = !z.optimisationOff;
  v.eModel = z.eModel;
  v.extraMemory = z.extraMemory;
  v.clearWithDelay = z.clearWithDelay;
  v.clearDelayText = z.clearWithDelay ? std::to_string(z.clearDelay) : "";
  v.clearBefore = z.clearBeforeFormat || z.clearWithDelay;
  v.clearBeforeEnabled = !z.clearWithDelay;
  v.delay = z.delayBetweenLabels;
  v.delayText = z.delayBetweenLabels ? std::to_string(z.labelDelay / 1000) : "";
  v.xOn = z.xAdjustOn;
  v.xText = z.xAdjustOn ? std::to_string(z.xTenths) : "";
  v.yOn = z.yAdjustOn;
  v.yText = z.yAdjustOn ? std::to_string(z.yTenths) : "";
  v.oldLabel = z.oldLabelType;
  v.clock = z.realTimeClock;
  v.rightJustified = z.rightJustified;
  v.noSize = z.noLabelSize;
  v.flip = z.flip;
}

std::string SatoComposeValues(const SatoPageValues& v) {
  std::string out = v.optimise ? "v" : "nv";
  const auto word = [&](bool on, const std::string& w) {
    if (on) out += " " + w;
  };
  word(v.eModel, "e");
  word(v.clearBefore && !v.clearWithDelay, "mc");
  word(v.extraMemory, "m");
  word(v.clearWithDelay, "mc" + std::to_string(EditNumber(v.clearDelayText)));
  word(v.delay, "d" + std::to_string(EditNumber(v.delayText)));
  word(v.clock, "cl");
  word(v.flip, "f");
  word(v.rightJustified, "rs");
  word(v.noSize, "nls");
  word(v.xOn, "x" + std::to_string(EditNumber(v.xText)));
  word(v.yOn, "y" + std::to_string(EditNumber(v.yText)));
  word(v.oldLabel, "old");
  return out;
}
