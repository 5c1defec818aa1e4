// The driver parameter text: a model name and option words ("SLP-D420 DB FLASH ct9").
#pragma once
#include <string_view>

struct BixSettings {
  int model = -1;  // a row of BixModels, -1 before a model word
  int factor = 80;  // dots per 10 mm
  int maxWidth = 832, maxLength = 2432;  // dots
  int highestSpeed = 3, speedOffset = 0;
  int codePages = 22, countries = 16;
  bool cutter = false, thermalTransfer = false;
  int highestFont = 133;
  bool flash = false, rfid = false;
  bool bufferingChosen = false, doubleBuffering = false;
  bool countryChosen = false;
  int country = 0;
};

// Resets to the defaults, then reads the blank-separated words without regard to case; a
// later model word overrides the lengths of the words before it.
void ParseBixolonParameters(std::string_view text, BixSettings& out);
// The option words of sub-code 139, ending with an empty word.
const char* const* BixOptionWords();
