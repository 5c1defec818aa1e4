// The coder models and the printer parameter text ("NG8-CM V700 PAD32 EF08(Custom Font)"):
// the model, its class and options, the geometry the model fixes and the printer font table.
#pragma once
#include <array>
#include <string>
#include <string_view>

inline constexpr int kCoderFirstFont = 100, kCoderLastFont = 150;
inline constexpr int kCoderFontRows = kCoderLastFont - kCoderFirstFont + 1;

struct CoderFontRow {
  std::string name;  // empty: no font
  int cellWidth = 0, cellHeight = 0;
  int coderFont = 0;
  bool widthTable = false;
};

enum CoderClass : int { kClassCc = 0, kClassEn = 1, kClassIm = 2, kClassNg = 4 };

struct CoderSettings {
  int model = 64;
  int modelClass = kClassCc;
  bool modelGiven = false, continuousMotion = false, eVariant = false, ngFamily = false;
  int firmware = 0;  // 0: none given
  bool firmwareGiven = false, firmwareAbove699 = false;
  bool noDelay = false, noRibbonCheck = false, binary = true, extraCharDelay = false, spooler = false;
  bool fastBitmap = false, headers = false, noHeaders = false, shortNumbers = false, extendedLength = false;
  bool continuousPrint = false, multipleFormats = false;
  char pad = '0';
  bool padGiven = false;
  int defaultQuantity = 0;
  bool quantityGiven = false;
  int printWidth = 0;  // 0.1 mm; 0: no limit
  bool printWidthGiven = false;
  int heat = 0;
  bool heatGiven = false;
  char trigger = 'S';
  // geometry
  int dotsPerCmX = 80, dotsPerCmY = 80, dpiTimes10 = 2032;
  int maxWidth = 640, maxLength = 1500, normalLength = 1500;  // 0.1 mm
  std::array<CoderFontRow, kCoderFontRows> fonts{};
  std::array<bool, kCoderFontRows> unicode{};
};

// Resets every value, reads the words in order and applies the model's geometry. False when
// the words conflict (the caller tells the user); the values read so far stay.
bool ParseCoderParams(std::string_view text, CoderSettings& out);

// Fonts 100-104 and 107-150 have a row of their own; null for the others and empty rows.
const CoderFontRow* CoderFontRowFor(const CoderSettings& s, int font);
bool CoderFontIsUnicode(const CoderSettings& s, int font);
// The coder's font number of an engine font: the fixed ones, else the row's; -1 for none.
int CoderFontNumber(const CoderSettings& s, int font);
bool IsNewCommandSet(const CoderSettings& s);
// Class 4 without "OE": five-digit coordinates.
bool WideNumbers(const CoderSettings& s);
// Message headers (the buffered, framed message) are on for the model.
bool HeadersOn(const CoderSettings& s);
// The models with the two-digit density and the stepped speed.
bool SteppedSpeedModel(int model);
bool NgSpeedModel(int model);  // 206, 208-210
int ModelSpeedMax(const CoderSettings& s);
// The model's value ranges (maximum in the high byte, minimum in the low byte) and the two
// further per-model answers, continuous motion taken in.
struct CoderModelConstants {
  int speedRange, densityRange, defaultSpeed, defaultDarkness;
};
CoderModelConstants CoderModelValues(const CoderSettings& s);
// The per-model answer of the speed steps the engine skips.
int CoderSkipSpeedSteps(const CoderSettings& s);
// The last font PRNIO_PrinterEnumFonts lists.
int LastListedFont(const CoderSettings& s);
// Outside the "PW" print width.
bool IsOutsidePrintWidth(const CoderSettings& s, int left);
