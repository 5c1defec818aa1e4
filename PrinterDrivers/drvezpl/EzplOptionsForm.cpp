#include "PrinterDrivers/drvezpl/EzplOptionsForm.h"

#include "PrinterDrivers/drvezpl/EzplSettings.h"

std::string EzplHostText(std::string_view text) { return text.empty() ? std::string("nv") : std::string(text); }

EzplPageValues EzplShowValues(std::string_view text) {
  const EzplSettings s = ParseEzplParams(text);
  return {!s.wholeLabels, s.clearBuffer};
}

std::string EzplComposeValues(const EzplPageValues& v) {
  std::string text = v.optimize ? "v" : "nv";
  if (v.clearBuffer) text += " cb";
  return text;
}
