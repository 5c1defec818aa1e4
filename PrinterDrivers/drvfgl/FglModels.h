// The FGL printer models, the driver option words of the printer set-up and the printer's
// resident fonts.
#pragma once
#include <span>
#include <string_view>

struct FglModelRow {
  const char* name;
  int index;
  int dotsPer100;  // dots per 10 mm
  int maxWidth;    // dots
  int maxHeight;   // dots; 0: the chosen width option's length
  int fifth;       // stored only
  bool rfid;
  int widthOptions;  // how many of the shared width options the model offers
};

// The session's model record.
struct FglModelRecord {
  int index = 0, dotsPer100 = 80, maxWidth = 0, maxHeight = 0, fifth = 0;
  bool rfid = false;
};

struct FglOptions {
  bool noSpooler = false;
  int graphicsMode = 0;  // kFglBinary, kFglHex, kFglPcx
  bool magEncoder = false, magAsciiOnly = false, magBoth = true, noMagConfig = false;
  bool rfidEncoder = false, smartBoard = false, printerSendsCardType = false;
  int lockSystem = 0;  // 0-2
  int cardType = 2;    // 1-6
  int widthOption = 0;  // 0-2
  FglModelRecord model;
};

inline constexpr int kFglBinary = 0, kFglHex = 1, kFglPcx = 2;
inline constexpr const char* kFglDefaultModel = "Lemur-203";

std::span<const FglModelRow> FglModels();
// Exact name (case counts); null when none.
const FglModelRow* FindFglModel(std::string_view name);
const FglModelRow* FindFglModelByIndex(int index);
FglModelRecord FglModelRecordOf(const FglModelRow& row, int widthOption);
// Every word of the option text: a model name selects the model; the other words are
// compared upper-cased; words that match nothing are ignored.
FglOptions ParseFglOptions(std::string_view text);
// The list sub-code 139 hands over: the models marked "__", the option words, an empty text.
const char* const* FglOptionWords();

struct FglFont {
  const char* name;
  int number;   // the engine's font number
  int fglFont;  // the F command's number
  int cellWidth, cellHeight, gapWidth, gapHeight;  // dots
};
inline constexpr int kFglFirstFont = 109, kFglLastFont = 119;
std::span<const FglFont> FglFonts();
// The row of a font number; the first row for a number outside the table.
const FglFont& FglFontOf(int number);
struct FglCell {
  int width, height;
};
// The character cell of a font at the width code (300 + factor) and height code (350 + factor).
FglCell FglCellOf(int number, int widthCode, int heightCode);
