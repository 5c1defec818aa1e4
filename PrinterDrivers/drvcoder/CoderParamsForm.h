// The coder's DRIVERPARAMS page as values: the show step reads them from the model's words
// and the host's parameter text, the compose step writes the option words back in their
// fixed order. Plain functions, so the page's rules are tested without widgets.
#pragma once
#include <string>
#include <vector>

struct CoderPageFont {
  std::string name;
  bool unicode = false;
};

struct CoderPageValues {
  std::vector<CoderPageFont> fonts;  // the extra fonts, entries 8 on
  bool pad = false, quantity = false, width = false, heat = false;
  std::string padText, quantityText, widthText, heatText;
  int firmware = 0;  // 0 "Default", 1 "520", 2 "600", 3 "700"
  bool extendedLength = false, continuous = false, multiple = false, old = false, noDelay = false,
       extraDelay = false, fastBitmap = false, spooler = false, noRibbonCheck = false, shortEscapes = false,
       lineBreaks = false, noHeaders = false;
  int counter = 0;  // 0 "Normal", 1 "Trigger", 2 "Reset"
  // what shows and what can be changed
  bool fontsVisible = false, quantityEnabled = true, noDelayEnabled = true, extraDelayEnabled = true,
       classFourOnly = false, oldEnabled = false, counterVisible = false;
};

// The show step. `keepFonts`: the user edited the list, which stays as it is.
void CoderShowValues(const std::string& model, const std::string& text, CoderPageValues& values, bool keepFonts);
// The compose step: the option words joined by single blanks.
std::string CoderComposeValues(const CoderPageValues& values);
