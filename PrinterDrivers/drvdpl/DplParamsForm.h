// The DPL options page as values: the show step sets them from the host's parameter text,
// the compose step makes the option words of them. Plain functions, so that the page's
// rules are tested without widgets; the page (DplParamsPage) only copies values to and from
// its controls.
#pragma once
#include <string>

struct DplPageValues {
  enum Resolution : int { kDefault, k300, k403, k600, kCustom };
  bool optimise = false, extraMemory = false, monochrome = false, formStop = false;
  int resolution = kDefault;
  std::string dpiText;       // the custom resolution edit
  std::string formStopText;  // the form stop value edit
  int sensor = 0;            // 0 "Default", 1-3 "Sensor 0" to "Sensor 2"
  int dotWidth = 0, dotHeight = 0;  // list indexes: one, two or three pixels
  int graphic = 0;                  // 0 the PCX item, 1 the hex item
  // which controls show
  bool dpiVisible = false, formStopVisible = false, graphicVisible = false;
  // an edit with the focus keeps the text being typed
  bool dpiFocused = false, formStopFocused = false;
};

// The text the host should hold: an empty text is replaced by "nv".
std::string DplHostText(const std::string& text);
// The show step: the values of the model and the host's text.
void DplShowValues(const std::string& model, const std::string& text, DplPageValues& values);
// The compose step: the option words, joined by blanks.
std::string DplComposeValues(const DplPageValues& values);
// What a change of a control does first: "Custom" with no value yet puts 200 in the edit,
// ticking "Specify Form Stop" with no value puts 1 in its edit.
void DplResolutionChosen(DplPageValues& values);
void DplFormStopTicked(DplPageValues& values);
