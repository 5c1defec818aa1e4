// The DRIVERPARAMS page of the Sato driver as values: the show step sets them from the
// model and the host's parameter text, the compose step makes the option words of them in
// the page's own order. Plain functions, so that the rules are tested without widgets.
#pragma once
#include <string>

struct SatoPageValues {
  bool optimise = false, eModel = false, extraMemory = false;
  bool clearBefore = false, clearBeforeEnabled = true;  // disabled while a delay is set
  bool clearWithDelay = false, delay = false, xOn = false, yOn = false;
  bool oldLabel = false, clock = false, rightJustified = false, noSize = false, flip = false;
  std::string clearDelayText, delayText, xText, yText;
};

// The text the host should hold: an empty text is replaced by "nv".
std::string SatoHostText(const std::string& text);
void SatoShowValues(const std::string& model, const std::string& text, SatoPageValues& values);
std::string SatoComposeValues(const SatoPageValues& values);
