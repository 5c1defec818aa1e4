// The EPL model settings a driver parameter text fills ("TLP-2844 nc cut m512"), read
// through the shared word matcher, and the values the model number fixes afterwards.
#pragma once
#include <string>
#include <string_view>

struct EplSettings {
  int model = 0;         // 0-22
  int printerClass = 0;  // 0 standard, 1 "+" model, 2 mobile
  int horizontal = 80, vertical = 80;  // dots per 10 mm
  int maxWidth = 0, maxLength = 0;     // dots
  int memory = 119;                    // KB
  bool extraMemory = false;
  int headWidth = 0;  // 0 default, 1 two inch, 2 four inch
  int pitch = 0;      // 0.1 mm
  bool customPitch = false;
  int country = 1;
  bool clock = false;
  bool storedFormat = true;
  bool optimize = true;
  bool directThermalOnly = false, tearOff = false, directThermal = false, cutter = false, backfeed = false;
  bool noSensor = false, noLabelLength = false, noMemory = false, noNonEmbedded = false;
  bool flashGraphics = false, directGraphics = false, directGraphicsMode = false, monochrome = false;
  bool subtractLeftOffset = false, speedTable = false;
  std::string levelCommand, optionsCommand;  // whole, with their leading letter
};

// Resets every setting, reads the words in order, then applies the model row.
void ParseEplParams(std::string_view text, EplSettings& out);

// The model names and option words of sub-code 139, each model name after "__", ending with
// an empty word.
const char* const* EplOptionWords();
