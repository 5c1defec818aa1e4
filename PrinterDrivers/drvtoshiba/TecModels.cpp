#include "PrinterDrivers/drvtoshiba/TecModels.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr int U = 255;

// number, name, family, width, length, factor, speeds, speed codes, darkness, method, DT only, fonts, type
constexpr TecModelRow kModels[] = {
    {1, "B-30", 2, 760, 2250, 80, 1, 3, {2, 2, 3, 4, U, U, U, 0}, 1, 77, 3, false, 'B', 1},
    {2, "B-65", 2, 2500, 2500, 80, 1, 2, {2, 2, 3, U, U, U, U, 0}, 1, 85, 3, false, 'B', 2},
    {3, "B-372", 3, 762, 2560, 118, 1, 3, {3, 3, 5, 8, U, U, U, 0}, 1, 21, 3, false, 'C', 0},
    {4, "B-402", 2, 1040, 3280, 80, 1, 3, {2, 2, 3, 4, U, U, U, 0}, 1, 77, 1, false, 'B', 3},
    {5, "B-419", 3, 1060, 3900, 80, 1, 3, {3, 3, 5, 8, U, U, U, 0}, 1, 21, 1, false, 'C', 0},
    {6, "B-430", 3, 1040, 3840, 80, 1, 3, {3, 3, 5, 8, U, U, U, 0}, 1, 21, 1, false, 'C', 0},
    {7, "B-452", 3, 1041, 3048, 120, 2, 3, {2, 2, 2, 4, U, U, U, 0}, 1, 21, 1, false, 'C', 0},
    {8, "B-452-HS", 3, 2082, 6096, 240, 2, 2, {2, 2, 2, U, U, U, U, 0}, 1, 21, 1, false, 'D', 0},
    {9, "B-472", 3, 2082, 3840, 80, 1, 3, {3, 3, 5, 8, U, U, U, 0}, 1, 21, 1, false, 'E', 0},
    {10, "B-482", 3, 1120, 27300, 120, 1, 3, {3, 3, 5, 8, U, U, U, 0}, 1, 21, 1, false, 'C', 0},
    {11, "B-492", 3, 1040, 27300, 120, 1, 3, {3, 3, 5, 8, U, U, U, 0}, 1, 21, 1, false, 'C', 0},
    {12, "B-572", 3, 1275, 2986, 118, 1, 3, {3, 3, 5, 8, U, U, U, 0}, 1, 21, 1, false, 'C', 0},
    {13, "B-602", 1, 1600, 3000, 80, 1, 4, {2, 2, 3, 4, 5, U, U, 0}, 1, 61, 3, false, 'A', 0},
    {14, "B-682", 3, 1706, 17050, 120, 1, 3, {3, 3, 5, 8, U, U, U, 0}, 1, 21, 1, false, 'C', 0},
    {15, "B-852", 3, 2168, 8190, 118, 2, 3, {2, 2, 2, 4, U, U, U, 0}, 1, 21, 1, false, 'C', 0},
    {16, "B-872", 3, 2125, 3200, 118, 1, 3, {3, 3, 5, 8, U, U, U, 0}, 1, 21, 1, false, 'C', 0},
    {17, "B-882", 3, 2133, 13640, 120, 1, 3, {3, 3, 5, 8, U, U, U, 0}, 1, 21, 1, false, 'C', 0},
    {18, "B-EV4D-GS", 3, 1080, 9950, 80, 1, 4, {2, 2, 3, 4, 5, U, U, 0}, 0, 20, 2, true, 'C', 0},
    {19, "B-EV4D-TS", 3, 1057, 4532, 118, 1, 3, {2, 2, 3, 4, U, U, U, 0}, 0, 20, 2, true, 'C', 0},
    {20, "B-EV4T-GS", 3, 1080, 9950, 80, 1, 4, {2, 2, 3, 4, 5, U, U, 0}, 0, 20, 2, false, 'C', 0},
    {21, "B-EV4T-TS", 3, 1057, 4532, 118, 1, 3, {2, 2, 3, 4, U, U, U, 0}, 0, 20, 2, false, 'C', 0},
    {22, "B-EX4T1_203", 3, 1040, 9950, 80, 1, 5, {3, 3, 6, 10, 12, 14, U, 0}, 0, 20, 2, false, 'C', 0},
    {23, "B-EX4T1_305", 3, 1057, 9950, 120, 1, 6, {3, 3, 5, 8, 10, 12, 14, 0}, 0, 20, 2, false, 'C', 0},
    {24, "B-EX4D2_GS", 3, 1040, 14980, 80, 1, 4, {3, 3, 6, 10, 12, U, U, 0}, 0, 20, 2, true, 'C', 0},
    {25, "B-EX4T2_GS", 3, 1040, 14980, 80, 1, 4, {3, 3, 6, 10, 12, U, U, 0}, 0, 20, 2, false, 'C', 0},
    {26, "B-EX4T2_TS", 3, 1040, 14980, 80, 1, 5, {3, 3, 5, 8, 10, 12, U, 0}, 0, 20, 2, false, 'C', 0},
    {27, "B-EX4T2_HS", 3, 1040, 14980, 80, 1, 5, {2, 2, 3, 4, 5, 6, U, 0}, 0, 20, 2, false, 'C', 0},
    {28, "B-EX6T1_203", 3, 1060, 14900, 80, 1, 5, {3, 3, 5, 8, 10, 12, U, 0}, 0, 40, 2, false, 'C', 0},
    {29, "B-EX6T1_305", 3, 1060, 14900, 120, 1, 5, {3, 3, 5, 8, 10, 12, U, 0}, 0, 40, 2, false, 'C', 0},
    {30, "B-EX6T3_203", 3, 1060, 14900, 80, 1, 5, {3, 3, 5, 8, 10, 12, U, 0}, 0, 40, 2, false, 'C', 0},
    {31, "B-EX6T3_305", 3, 1060, 14900, 120, 1, 5, {3, 3, 5, 8, 10, 12, U, 0}, 0, 40, 2, false, 'C', 0},
    {32, "B-FV4D_GS", 3, 1080, 9970, 80, 1, 5, {2, 2, 3, 4, 5, 6, U, 0}, 0, 20, 2, true, 'C', 0},
    {33, "B-FV4D_TS", 3, 1057, 4552, 118, 1, 3, {2, 2, 3, 4, U, U, U, 0}, 0, 20, 2, true, 'C', 0},
    {34, "B-FV4T_GS", 3, 1080, 9970, 80, 1, 5, {2, 2, 3, 4, 5, 6, U, 0}, 0, 20, 2, false, 'C', 0},
    {35, "B-FV4T_TS", 3, 1057, 4552, 118, 1, 3, {2, 2, 3, 4, U, U, U, 0}, 0, 20, 2, false, 'C', 0},
    {36, "B-SA4TM_203", 3, 1040, 9950, 80, 1, 3, {2, 2, 4, 6, U, U, U, 0}, 0, 20, 2, false, 'C', 0},
    {37, "B-SA4TM_300", 3, 1057, 9950, 118, 1, 3, {2, 2, 4, 6, U, U, U, 0}, 0, 20, 2, false, 'C', 0},
    {38, "B-SA4TP-203", 3, 1040, 9950, 80, 1, 3, {2, 2, 4, 6, U, U, U, 0}, 0, 20, 2, false, 'C', 0},
    {39, "B-SA4TP-300", 3, 1057, 9950, 118, 1, 3, {2, 2, 4, 6, U, U, U, 0}, 0, 20, 2, false, 'C', 0},
    {40, "B-SX4", 3, 1040, 2730, 80, 1, 3, {3, 3, 6, 10, U, U, U, 0}, 1, 21, 2, false, 'E', 0},
    {41, "B-SX5", 3, 1280, 14998, 120, 1, 3, {3, 3, 5, 8, U, U, U, 0}, 1, 21, 2, false, 'E', 0},
    {42, "B-SX6", 3, 1706, 17051, 120, 1, 3, {3, 3, 4, 8, U, U, U, 0}, 1, 21, 2, false, 'E', 0},
    {43, "B-SX8", 3, 2133, 13640, 120, 1, 3, {3, 3, 4, 8, U, U, U, 0}, 1, 21, 2, false, 'E', 0},
    {44, "B-X-S", 1, 762, 2560, 118, 1, 4, {2, 2, 3, 4, 5, U, U, 0}, 1, 61, 3, false, 'A', 0},
    {45, "B-X-M", 1, 1275, 2986, 118, 1, 4, {2, 2, 3, 4, 5, U, U, 0}, 1, 61, 3, false, 'A', 0},
    {46, "B-X-L", 1, 2159, 3200, 118, 1, 4, {2, 2, 3, 4, 5, U, U, 0}, 1, 61, 3, false, 'A', 0},
};
static_assert(std::size(kModels) == 46);

template <std::size_t N>
bool Among(int model, const int (&list)[N]) {
  return std::find(std::begin(list), std::end(list), model) != std::end(list);
}
constexpr int kX[] = {44, 45, 46};

#define TEC_FONT_END {"", 0, 0, ' ', 0, -1, 0}
#define TEC_DUMMY {"DUMMY", 0, 0, ' ', 0, 0, 0}

constexpr TecFont kTableA[] = {
    {"Standard", 16, 24, 'A', 100, 0, 0},       {"Bold", 32, 58, 'C', 101, 0, 0},
    {"OCR-MA", 16, 21, 'F', 102, 4, 0},         {"OCR-B", 16, 21, 'G', 103, 4, 0},
    {"Minimum", 5, 11, 'I', 104, 0, 0},         TEC_DUMMY,
    {"Reduced OCR-B", 10, 16, 'J', 106, 4, 0},  {"V: TEC-Font0 fixed upper case", 0, 0, 'A', 107, 2, 0},
    {"V: TEC-Font1 fixed", 0, 0, 'B', 108, 2, 0}, {"V: TEC-Font1 proportional", 0, 0, 'D', 109, 3, 0},
    TEC_FONT_END};
constexpr TecFont kTableB[] = {
    {"Standard", 17, 24, 'A', 100, 0, 0},       {"Bold", 33, 58, 'C', 101, 0, 0},
    {"OCR-MA", 19, 30, 'F', 102, 4, 0},         {"OCR-B", 24, 31, 'G', 103, 4, 0},
    {"Minimum", 6, 11, 'I', 104, 0, 0},         TEC_DUMMY,
    {"Reduced OCR-B", 12, 16, 'J', 106, 4, 0},  {"V: TEC-Font0 fixed", 0, 0, 'A', 107, 2, 0},
    {"V: TEC-Font1 fixed", 0, 0, 'B', 108, 2, 0}, {"V: TEC-Font1 proportional", 0, 0, 'D', 109, 3, 0},
    TEC_FONT_END};

// The family-3 tables differ only in names, sizes and percentages: one list of letters and kinds.
struct Scalable {
  int code;
  char letter;
  int kind;
};
constexpr Scalable kScalable[] = {{100, 'A', 9}, {101, 'B', 9}, {102, 'C', 9}, {103, 'D', 9}, {104, 'E', 9},
                                  {0, ' ', 0},   {106, 'F', 9}, {107, 'G', 9}, {110, 'H', 9}, {111, 'I', 9},
                                  {112, 'J', 9}, {113, 'K', 9}, {114, 'L', 9}, {115, 'M', 8}, {116, 'N', 8},
                                  {117, 'O', 8}, {118, 'P', 8}, {119, 'Q', 8}, {120, 'R', 8}, {121, 'S', 12},
                                  {122, 'T', 12}, {108, 'A', 2}, {109, 'B', 3}};
static_assert(std::size(kScalable) == 23);

struct Sized {
  const char* name;
  int width, height, percent;
};
#define TEC_ROW(i, s) {s[i].name, s[i].width, s[i].height, kScalable[i].letter, kScalable[i].code, kScalable[i].kind, s[i].percent}
#define TEC_TABLE(s)                                                                                            \
  {TEC_ROW(0, s),  TEC_ROW(1, s),  TEC_ROW(2, s),  TEC_ROW(3, s),  TEC_ROW(4, s),  TEC_ROW(5, s),  TEC_ROW(6, s), \
   TEC_ROW(7, s),  TEC_ROW(8, s),  TEC_ROW(9, s),  TEC_ROW(10, s), TEC_ROW(11, s), TEC_ROW(12, s), TEC_ROW(13, s), \
   TEC_ROW(14, s), TEC_ROW(15, s), TEC_ROW(16, s), TEC_ROW(17, s), TEC_ROW(18, s), TEC_ROW(19, s), TEC_ROW(20, s), \
   TEC_ROW(21, s), TEC_ROW(22, s), TEC_FONT_END}

constexpr Sized kSizesC[] = {
    {"P: Times Roman 8 Medium", 19, 80, 0},  {"P: Times Roman 10 Medium", 24, 100, 0},
    {"P: Times Roman 10 Bold", 24, 100, 0},  {"P: Times Roman 12 Bold", 26, 120, 0},
    {"P: Times Roman 14 Bold", 30, 140, 0},  {"DUMMY", 0, 0, 0},
    {"P: Times Roman 12 Italic", 26, 120, 0}, {"P: Helvetica 6 Medium", 0, 60, 0},
    {"P: Helvetica 10 Medium", 0, 100, 0},   {"P: Helvetica 12 Medium", 0, 120, 0},
    {"P: Helvetica 12 Bold", 0, 120, 0},     {"P: Helvetica 14 Bold", 0, 140, 0},
    {"P: Helvetica 12 Italic", 0, 120, 0},   {"Presentation 18 Bold", 60, 180, 0},
    {"Letter Gothic 9.5 Medium", 44, 95, 0}, {"Prestige Elite 7 Medium", 62, 70, 0},
    {"Prestige Elite 10 Bold", 60, 100, 0},  {"Courier 10 Medium", 60, 100, 0},
    {"Courier 12 Bold", 60, 120, 0},         {"OCR-A 12", 60, 120, 0},
    {"OCR-B 12", 60, 120, 0},                {"V: Tec-Font1 fixed", 0, 0, 0},
    {"V: TEC-Font1 proportional", 0, 0, 0}};
constexpr Sized kSizesD[] = {
    {"P: Times Roman 4 Medium", 0, 40, 130},  {"P: Times Roman 5 Medium", 0, 50, 130},
    {"P: Times Roman 5 Bold", 0, 50, 125},    {"P: Times Roman 6 Bold", 0, 60, 0},
    {"P: Times Roman 7 Bold", 0, 70, 0},      {"DUMMY", 0, 0, 0},
    {"P: Times Roman 6 Italic", 0, 60, 0},    {"P: Helvetica 3 Medium", 0, 30, 130},
    {"P: Helvetica 5 Medium", 0, 50, 110},    {"P: Helvetica 6 Medium", 0, 60, 110},
    {"P: Helvetica 6 Bold", 0, 60, 0},        {"P: Helvetica 7 Bold", 0, 70, 0},
    {"P: Helvetica 6 Italic", 0, 60, 0},      {"Presentation 9 Bold", 60, 90, 0},
    {"Letter Gothic 4.8 Medium", 50, 48, 0},  {"Prestige Elite 3.5 Medium", 63, 35, 130},
    {"Prestige Elite 5 Bold", 65, 50, 0},     {"Courier 5 Medium", 63, 50, 0},
    {"Courier 6 Bold", 60, 60, 0},            {"OCR-A 6", 60, 60, 0},
    {"OCR-B 6", 60, 60, 0},                   {"V: Tec-Font1 fixed", 0, 0, 0},
    {"V: TEC-Font1 proportional", 0, 0, 0}};
constexpr Sized kSizesE[] = {
    {"P: Times Roman 12 Medium", 0, 120, 130},  {"P: Times Roman 15 Medium", 0, 150, 125},
    {"P: Times Roman 15 Bold", 0, 150, 115},    {"P: Times Roman 18 Bold", 0, 180, 0},
    {"P: Times Roman 21 Bold", 0, 210, 0},      {"DUMMY", 0, 0, 0},
    {"P: Times Roman 18 Italic", 0, 180, 0},    {"P: Helvetica 9 Medium", 0, 90, 118},
    {"P: Helvetica 15 Medium", 0, 150, 0},      {"P: Helvetica 18 Medium", 0, 180, 0},
    {"P: Helvetica 18 Bold", 0, 180, 0},        {"P: Helvetica 21 Bold", 0, 210, 0},
    {"P: Helvetica 18 Italic", 0, 180, 95},     {"Presentation 27 Bold", 60, 270, 0},
    {"Letter Gothic 14.3 Medium", 44, 143, 0},  {"Prestige Elite 10.5 Medium", 62, 105, 0},
    {"Prestige Elite 15 Bold", 60, 150, 0},     {"Courier 15 Medium", 60, 150, 0},
    {"Courier 18 Bold", 60, 180, 0},            {"OCR-A 12", 60, 120, 0},
    {"OCR-B 12", 60, 120, 0},                   {"V: Tec-Font1 fixed", 0, 0, 0},
    {"V: TEC-Font1 proportional", 0, 0, 0}};
constexpr TecFont kTableC[] = TEC_TABLE(kSizesC);
constexpr TecFont kTableD[] = TEC_TABLE(kSizesD);
constexpr TecFont kTableE[] = TEC_TABLE(kSizesE);

}  // namespace

std::span<const TecModelRow> TecModels() { return kModels; }

const TecModelRow& TecModel(int number) {
  if (number >= 1 && number <= int(std::size(kModels))) return kModels[number - 1];
  return kModels[kTecDefaultModel - 1];
}

int TecModelByName(std::string_view name) {
  for (const TecModelRow& m : kModels) {
    const std::string_view n = m.name;
    if (n.size() == name.size() &&
        std::equal(n.begin(), n.end(), name.begin(), [](char a, char b) { return std::toupper(a) == std::toupper(b); }))
      return m.number;
  }
  return 0;
}

int TecDefaultSpeed(int model) { return model == 7 || model == 8 || model == 15 ? 2 : 1; }
bool TecFirstCapability(int model) { return model != 2; }
bool TecSecondCapability(int model) { return model != 1 && model != 2 && model != 4; }
bool TecNoCentring(int model) { return model != 2 && model != 4 && model != 13; }
bool TecRibbonSaverFlag(int model) {
  constexpr int kOff[] = {1, 2, 4, 18, 19, 24, 30, 31, 32, 33, 44, 45, 46};
  return !Among(model, kOff);
}
int TecNarrowBarCount(int model) {
  constexpr int kTwenty[] = {1, 4, 9, 13, 44, 45, 46};
  if (Among(model, kTwenty)) return 20;
  return model == 2 ? 0 : 15;
}
TecOutlineLimits TecOutline(int model) {
  if (model == 1) return {42, 9999, 64, 9999};
  if (model == 2) return {40, 9999, 60, 9999};
  if (model == 4) return {42, 900, 63, 900};
  if (model == 13 || Among(model, kX)) return {20, 900, 30, 900};
  return {20, 900, 20, 900};
}

std::span<const TecFont> TecFontTable(char table) {
  switch (table) {
    case 'A': return kTableA;
    case 'B': return kTableB;
    case 'D': return kTableD;
    case 'E': return kTableE;
    default: return kTableC;
  }
}

const TecFont* TecFindFont(const TecModelRow& model, int code) {
  if (code == 0) return nullptr;
  for (const TecFont& f : TecFontTable(model.fontTable))
    if (f.code == code && f.kind >= 0) return &f;
  return nullptr;
}
