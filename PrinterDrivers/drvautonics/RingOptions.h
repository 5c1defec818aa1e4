// The driver option text of a RING printer (sub-code 30): its words, the values they set and
// the model they name. Every parse starts from the defaults, so a word missing from the new
// text returns to its default.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "PrinterDrivers/drvautonics/RingModels.h"

// Draw modes: 0 replace, 1 OR, 2 AND, 3 XOR, -1 none; the default is sent as 0 for fields
// and as 1 for bitmaps.
inline constexpr int kRingDrawModeDefault = 1000;
inline constexpr int kRingDrawModeNone = -1;
// A head-up distance not given counts as this (0.1 mm).
inline constexpr int kRingDefaultHeadUp = 150;

struct RingOptions {
  int headDown = 0;  // 0.1 mm
  bool headDownGiven = false;
  int headUp = -1;
  bool headUpGiven = false;
  bool ignoreRepeat = false;                  // IR: label size from the job start
  bool millimetres = false;                   // MM
  bool topMargin = false;                     // TM
  bool leftMargin = false;                    // LM
  bool mod103 = false;                        // B103
  bool shiftJisToJis = false;                 // J
  bool ansiToPc = false;                      // PC
  int eprom = 0;                              // V<n>: 240 = 2.40
  int drawMode = kRingDrawModeDefault;        // DM
  int bitmapDrawMode = kRingDrawModeDefault;  // DP
  bool noDelay = false;                       // NODEL
  int headsInUse = 1;                         // HU
  bool noHeatPrintCut = false;                // NHPC
  bool noWidthTolerance = false;              // NSW
  bool noCounterDisplay = false;              // NCC
  bool noCode39Stars = false;                 // NBS
  bool outlineFont = false;                   // OF
  bool smallFonts = false;                    // SMF
  bool noRle = false;                         // NRLE
  bool noKanji = false;                       // NK
  bool hexBitmaps = false;                    // -A (else -B, binary)
  bool temp = false;                          // TEMP
  bool blackAndWhite = false;                 // BW
  bool noColour = false;                      // NC
  bool colour = true;                         // CO
  bool spooler = false;                       // S: no direct serial port
  bool noReset = false;                       // NR
  bool fieldNames = false;                    // -N
  bool noVariable = false;                    // NV

  // the model's values (4012PL without a model word)
  const RingModel* model = nullptr;  // null: none named
  int printerClass = 0, headFamily = 0, fontSet = 3;
  int resolution = 118;                   // dots per 10 mm
  int maxWidth = 1279, maxLength = 1971;  // dots
  bool rle = false;
  std::vector<std::string> speeds;  // texts, fastest first
  int qr = 0;
  int maxHeads = 1;
};

RingOptions RingParseOptions(std::string_view text);
// The heads in use after parsing, limited by printer class (and BW).
int RingLimitHeadsInUse(const RingOptions& o, int heads);
bool RingMultiHead(const RingOptions& o);
// A length or position in dots as commands carry it: "<n>d", or with MM millimetres with
// one decimal ("-5.0").
std::string RingPositionNotation(const RingOptions& o, int dots);
