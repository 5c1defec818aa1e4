// The EPL options page, the barcode verifier's options and the service steps as values:
// the show step sets the values from the host's texts, the compose step makes the option
// words of them. Plain functions, so that the rules are tested without widgets.
#pragma once
#include <optional>
#include <span>
#include <string>

struct EplPageValues {
  bool optimize = false, directThermal = false, noFormat = false, noSensor = false, tearOff = false, clock = false;
  bool noLabelLength = false, monochrome = false, noNonEmbedded = false, directGraphics = false, cutter = false;
  bool backfeed = false, plusModel = false, noMemory = false, flash = false;
  enum Pitch : int { kPitch0, kPitch127, kPitch254, kPitchCustom };
  int pitch = kPitch0;
  std::string pitchText;  // the custom pitch edit
  bool pitchVisible = false, pitchFocused = false;
  int headWidth = 0;  // "Default", "2 inch", "4 inch"
  int memory = 0;     // "Default (or 128 kb)", "256 kb", "384 kb", "512 kb"
  int country = -1;   // index into EplCountries(), -1 none
  int codePage = 0;   // index into EplCodePageNames()
  std::string level, options;  // the verifier's texts without their leading letter
};

// The lists' entries by their text names (EplTextIds.h) and, for a country, its code.
struct EplCountry {
  int text;
  int code;
};
std::span<const EplCountry> EplCountries();
std::span<const int> EplCodePageNames();

// The text the host should hold: an empty text is replaced by "nv".
std::string EplHostText(const std::string& text);
// The show step: the values of the model and the host's option and code-page texts.
void EplShowValues(const std::string& model, const std::string& text, const std::string& codePageText,
                   EplPageValues& values);
// The compose step: the option words, joined by blanks.
std::string EplComposeValues(const EplPageValues& values);

struct EplVerifierValues {
  bool enabled = false, warnings = false, rejects = false;
  enum Grade : int { kIgnore, kA, kB, kC, kD, kF };
  int grade = kIgnore;
  std::string consecutive;  // warnings before voiding
  int timer = 0, voids = 0, standard = 0;  // combo indexes: "Timer disabled", "Disabled", "USS"
  bool dataMatch = false, statusOutput = false;
};
EplVerifierValues EplReadVerifier(const std::string& level, const std::string& options);
// The level and options texts; both empty with the verifier off.
std::pair<std::string, std::string> EplComposeVerifier(const EplVerifierValues& values);
// OK is offered while the number of warnings begins with a digit above 0.
bool EplVerifierAccepts(const EplVerifierValues& values);

// The service dialog's print position: tenths of a millimetre from -30 to 30, from an
// optional "-", digits and at most one decimal digit, blanks around; none otherwise.
std::optional<int> EplPrintPosition(const std::string& text);
// The print position command at the printer's resolution, and the calibration command.
std::string EplPositionCommand(int tenthsMm, int factor);
inline constexpr const char* kEplCalibrationCommand = "\n\nxa\n\n";
