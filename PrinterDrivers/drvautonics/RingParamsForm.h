// The RING driver-parameter page as values: the show step sets them from the model name and
// the host's option text, the compose step makes the option words of them. Plain functions,
// so that the page's rules are tested without widgets; the page (RingParamsPage) only
// copies values to and from its controls.
#pragma once
#include <filesystem>
#include <map>
#include <string>

#include "PrinterDrivers/drvautonics/RingSettings.h"

namespace ringpage {
// Control ids: check boxes, number fields, lists and buttons.
enum : int {
  kHeadDown = 1000,
  kHeadDownValue = 1001,
  kHeadUp = 1002,
  kHeadUpValue = 1003,
  kMillimetres = 2069,
  kCodePage = 2070,
  kEprom = 2073,
  kDrawMode = 2075,
  kBitmapDrawMode = 2077,
  kOptimise = 2079,
  kMonochrome = 2080,
  kNoColour = 2081,
  kColour = 2082,
  kNoRle = 2083,
  kNoHeatPrintCut = 2084,
  kNoDelay = 2085,
  kTopMargin = 2086,
  kNoWidthTolerance = 2087,
  kNoReset = 2088,
  kMod103 = 2089,
  kNoCode39Stars = 2090,
  kNoCounterDisplay = 2091,
  kOutlineFont = 2092,
  kSmallFonts = 2093,
  kNoKanji = 2094,
  kBinary = 2095,
  kFieldNames = 2096,
  kSpooler = 2097,
  kHeadColours = 2098,
  kDownloadedFonts = 2139,
  kIgnoreRepeat = 4200,
};
}  // namespace ringpage

struct RingPageValues {
  std::map<int, bool> checked;  // by check-box id
  bool noColourEnabled = false, colourEnabled = false;
  std::string headDownText, headUpText;
  bool headDownFocused = false, headUpFocused = false;            // an edit being typed in keeps its text
  int codePage = 0, eprom = 0, drawMode = 0, bitmapDrawMode = 0;  // list indexes
  int headsInUse = 1, maxHeads = 1;
};

// The show step: the options of the model name, a blank and the option text, with the heads
// in use and their colours (an option text of more than 199 characters is cut there).
void RingShowValues(const std::string& model, const std::string& text, const RingHeadColours& heads,
                    RingPageValues& values);
// The heads as the option text and the settings folder give them: heads in use limited by
// the printer class, colour roles from "ringrgb.ini".
RingHeadColours RingPageHeads(const std::filesystem::path& folder, const std::string& model, const std::string& text);
// The compose step: the option words, joined by one blank.
std::string RingComposeValues(const RingPageValues& values);
// What a click does before the text is composed: monochrome checks "not supported" and
// clears "supported"; "not supported" clears "supported".
void RingPageTicked(RingPageValues& values, int id);
