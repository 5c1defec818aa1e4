// The model table, the option words and the resident font table.
#include "PrinterDrivers/drvfgl/FglModels.h"

#include <cctype>
#include <string>

#include "PrinterDrivers/framework/util/DriverText.h"

namespace {

constexpr FglModelRow kModels[] = {
    {"FGL44", 0, 120, 1019, 574, 2, false, 0},       {"FGL44_Ving", 1, 80, 851, 416, 2, false, 0},
    {"Lemur-203", 2, 80, 851, 0, 10, true, 3},       {"Lemur-300", 3, 120, 1019, 0, 10, true, 3},
    {"Lemur-600", 4, 240, 2038, 0, 10, true, 3},     {"Lemur-S-203", 5, 80, 851, 0, 10, true, 3},
    {"Lemur-S-300", 6, 120, 1019, 0, 10, true, 3},   {"Lemur-S-600", 7, 240, 2038, 0, 10, true, 3},
    {"Lemur-X-203", 8, 80, 851, 0, 10, true, 2},     {"Lemur-X-300", 9, 120, 1019, 0, 10, true, 2},
};

// The ticket lengths the Lemur models take (0.1 mm): 3.25", 2" and 4".
constexpr int kWidthOptionLengths[] = {825, 508, 1016};

constexpr const char* kOptionWords[] = {
    "__FGL44",     "__FGL44_Ving",  "__Lemur-203",   "__Lemur-300", "__Lemur-600", "__Lemur-S-203",
    "__Lemur-S-300", "__Lemur-S-600", "__Lemur-X-203", "__Lemur-X-300", "g-bin", "g-hex",
    "g-pcx",       "m-hex",         "m-asc",         "m-ah",        "nmc",         "nspl",
    "w1",          "w2",            "w3",            "rf",          "rfs",         "rfa",
    "m",           "ls0",           "ls1",           "ls2",         "ct",          "",
};

constexpr FglFont kFonts[] = {
    {"Font1_5x7", 109, 1, 5, 7, 1, 1},         {"Font2_8x16", 110, 2, 8, 16, 2, 2},
    {"OCRB_17x31", 111, 3, 17, 31, 3, 2},      {"OCRA_5x9", 112, 4, 5, 9, 1, 1},
    {"OCRB_30x52", 113, 6, 30, 52, 3, 3},      {"OCRA_15x29", 114, 7, 15, 29, 3, 2},
    {"Courier_20x40", 115, 8, 20, 40, 3, 3},   {"OCRB_13x20", 116, 9, 13, 20, 3, 2},
    {"Prestige_25x41", 117, 10, 25, 41, 3, 3}, {"Script_25x49", 118, 11, 25, 49, 3, 2},
    {"Orator_46x91", 119, 12, 46, 91, 5, 5},
};

std::string Upper(std::string word) {
  for (char& c : word) c = char(std::toupper(static_cast<unsigned char>(c)));
  return word;
}

void ApplyWord(const std::string& word, FglOptions& o, const FglModelRow*& model) {
  if (const FglModelRow* row = FindFglModel(word)) {
    model = row;
    return;
  }
  const std::string w = Upper(word);
  // "CT" and a digit 1-6; what follows the digit is not read
  if (w.size() >= 3 && w.compare(0, 2, "CT") == 0) {
    if (w[2] >= '1' && w[2] <= '6') o.cardType = w[2] - '0';
    return;
  }
  if (w == "LS0" || w == "LS1" || w == "LS2") o.lockSystem = w[2] - '0';
  else if (w == "RF") o.rfidEncoder = true;
  else if (w == "RFS") o.smartBoard = true;
  else if (w == "RFA") o.printerSendsCardType = true;
  else if (w == "M") o.magEncoder = true;
  else if (w == "W1" || w == "W2" || w == "W3") o.widthOption = w[1] - '1';
  else if (w == "G-BIN") o.graphicsMode = kFglBinary;
  else if (w == "G-HEX") o.graphicsMode = kFglHex;
  else if (w == "G-PCX") o.graphicsMode = kFglPcx;
  else if (w == "M-AH") o.magBoth = true;
  else if (w == "M-HEX") o.magBoth = o.magAsciiOnly = false;
  else if (w == "M-ASC") {
    o.magBoth = false;
    o.magAsciiOnly = true;
  } else if (w == "NSPL") o.noSpooler = true;
  else if (w == "NMC") o.noMagConfig = true;
}

}  // namespace

std::span<const FglModelRow> FglModels() { return kModels; }

const FglModelRow* FindFglModel(std::string_view name) {
  for (const FglModelRow& row : kModels)
    if (name == row.name) return &row;
  return nullptr;
}

const FglModelRow* FindFglModelByIndex(int index) {
  for (const FglModelRow& row : kModels)
    if (row.index == index) return &row;
  return nullptr;
}

FglModelRecord FglModelRecordOf(const FglModelRow& row, int widthOption) {
  FglModelRecord r;
  r.index = row.index;
  r.dotsPer100 = row.dotsPer100;
  r.maxWidth = row.maxWidth;
  r.maxHeight = row.maxHeight;
  if (r.maxHeight == 0 && row.widthOptions > 0) {
    int option = widthOption < 0 ? 0 : widthOption;
    if (option >= row.widthOptions) option = row.widthOptions - 1;
    r.maxHeight = kWidthOptionLengths[option] * row.dotsPer100 / 100;
  }
  r.fifth = row.fifth;
  r.rfid = row.rfid;
  return r;
}

FglOptions ParseFglOptions(std::string_view text) {
  FglOptions o;
  const FglModelRow* model = FindFglModel(kFglDefaultModel);
  const std::string all(text);
  const char* p = all.c_str();
  while (p && *p) {
    std::string word;
    const char* next = drvutil::ReadWordA(word, p, ' ');
    if (!word.empty()) ApplyWord(word, o, model);
    // a stop the reader does not pass ("=") is stepped over
    p = next == p ? p + 1 : next;
  }
  o.model = FglModelRecordOf(*model, o.widthOption);
  return o;
}

const char* const* FglOptionWords() { return kOptionWords; }

std::span<const FglFont> FglFonts() { return kFonts; }

const FglFont& FglFontOf(int number) {
  for (const FglFont& f : kFonts)
    if (f.number == number) return f;
  return kFonts[0];
}

FglCell FglCellOf(int number, int widthCode, int heightCode) {
  const FglFont& f = FglFontOf(number);
  return {(widthCode - 300) * (f.cellWidth + f.gapWidth), (heightCode - 350) * (f.cellHeight + f.gapHeight)};
}
