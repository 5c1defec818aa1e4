// The ZPL settings a driver parameter text fills, and its parser.
#pragma once
#include <string_view>

#include "PrinterDrivers/drvzpl/ZplModels.h"

struct ZplHead {
  char back = 0;            // group: 0 front, 1 back
  int photocellOffset = 0;  // 1/1000 inch
};

struct ZplSettings {
  const ZplModel* model = nullptr;
  char pauseOverride = 0;
  bool cutCountSet = false;
  int cutCount = 0;
  char printMode = 0;
  char mediaType = 0;
  bool noOptimisation = false;
  bool customCharacters = false;
  char delimiter = ',', controlPrefix = '~', formatPrefix = '^';
  bool clockIndicators = false;
  char clockChars[3] = {'%', '}', '{'};
  bool clockLanguageSet = false;
  int clockLanguage = 1;
  bool tearOffSet = true;
  int tearOff = 0;
  char backfeed = 'N';    // a letter
  int backfeedValue = 0;  // 10-90, in place of the letter
  bool binary = false;
  int adjustX = 0, adjustY = 0;
  bool trueType = false;
  bool monochrome = false, extraMemory = false, rightJustified = false, clearMemory = false;
  bool singleImage = false, compressedGraphics = false;
  bool highEnergy = false, halfSpeed = false, realTimeClock = false, backfeedCutting = false, extraDataFirst = false;
  bool sendLength = false, sendWidth = false, resetMargins = false;
  bool absoluteDarkness = true;
  bool logStream = false;
  // inkjet
  int inkResolution = 79;
  char inkLeftToRight = 1;
  char inkShaftEncoder = 0;
  int inkLineSpeed = 1;
  char inkDraft = 0, inkContinuous = 0;
  char inkHeads = 1;
  ZplHead heads[4];
};

// Parses the model name and option words; every parse starts from the defaults, and the
// first model row of the module's mode is taken when no name of that mode matched.
void ParseZplParams(std::string_view text, ZplSettings& out);

// The option words that the host offers, ending with an empty one.
extern const char* const kZplOptionWords[34];
