// The ZE4000 options page as values: the show step sets them from the model and the host's
// parameter text, the compose step makes the option words of them. Plain functions, so the
// page's rules are tested without widgets; the page only copies values to and from its
// controls.
#pragma once
#include <string>
#include <vector>

struct Ze4000PageValues {
  bool optimise = true;         // "Optimize Variable Data": no "nv"
  std::vector<std::string> fonts;  // the extra fonts, entries 8 on
  bool ribbon = false;          // "Ribbon Advance"
  std::string ribbonText;       // its value (0.1 mm)
  bool usb = false, start = true, stop = true, time = false, lineBreaks = false;
  // what shows and what can be changed
  bool fontsVisible = false, ribbonEditVisible = false, startStopEnabled = true;
};

// The show step: the words of the model and the host's text read as the parameter string.
void Ze4000ShowValues(const std::string& model, const std::string& text, Ze4000PageValues& values);
// The compose step: the option words in their fixed order, joined by blanks.
std::string Ze4000ComposeValues(const Ze4000PageValues& values);
// Ticking "Make Format For USB Drive" clears start and stop; unticking ticks them again.
void Ze4000UsbTicked(Ze4000PageValues& values);
