// The option words of the card printer and its palettes.
#include "PrinterDrivers/drvcardprint/CardOptions.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "PrinterDrivers/shared/ParameterWords.h"

namespace {

struct RibbonRow {
  const char* word;  // sent with "Pr", before lower-casing
  CardRgb colour;    // of the monochrome palette
};
constexpr RibbonRow kRibbons[] = {
    {"KB", {0, 0, 0}},       {"YMCKO", {0, 0, 0}},      {"YMCKOS", {0, 0, 0}}, {"YMCKOK", {0, 0, 0}},
    {"KW", {255, 255, 255}}, {"KR", {255, 0, 0}},       {"KBL", {0, 0, 255}},  {"KGR", {0, 128, 0}},
    {"KGO", {240, 230, 140}}, {"KSI", {211, 211, 211}}, {"KSC", {0, 0, 0}},    {"KTC", {0, 0, 0}},
    {"KTP", {0, 0, 0}},      {"114;t", {255, 255, 255}},
};

struct ModelRow {
  const char* word;
  CardModel model;
  bool duplex;
  int feedPosition;
};
constexpr ModelRow kModels[] = {
    {"TATTOO", CardModel::Tattoo, false, 1400}, {"QUANTUM", CardModel::Quantum, true, 50},
    {"PEBBLE", CardModel::Pebble, false, 1700}, {"DUALYS", CardModel::Dualys, true, 475},
    {"PRIMACY", CardModel::Primacy, true, 475}, {"QUANTUM2", CardModel::Quantum2, true, 50},
};

// Monochrome ribbons by word; silver has a word of its own, so that "MC-SI" stays the
// signature ribbon.
struct MonoWord {
  const char* word;
  int ribbon;
};
constexpr MonoWord kMonoWords[] = {
    {"MC-B", cardribbon::kBlack},        {"MC-W", cardribbon::kWhite},    {"MC-SI", cardribbon::kSignature},
    {"MC-SV", cardribbon::kSilver},      {"MC-R", cardribbon::kRed},      {"MC-BL", cardribbon::kBlue},
    {"MC-GR", cardribbon::kGreen},       {"MC-GO", cardribbon::kGold},    {"MC-SC", cardribbon::kScratch},
    {"MC-TC", cardribbon::kThermal},     {"MC-TP", cardribbon::kThermalPaper},
};

constexpr const char* kEjectWords[] = {"EJD", "EJM", "EJR", "EJN", "EJI", "EJK", "EJL"};

// The fixed colours of a colour printer, then a cube of six steps a channel.
constexpr CardRgb kFixedColours[16] = {
    {0, 0, 0},       {255, 0, 255}, {0, 0, 255},     {255, 255, 0},   {0, 0, 128},     {0, 128, 0},
    {0, 128, 128},   {128, 0, 0},   {128, 0, 128},   {255, 128, 0},   {192, 192, 192}, {128, 128, 128},
    {0, 255, 0},     {0, 255, 255}, {255, 0, 0},     {255, 255, 255},
};
constexpr int kCubeStep = 51;

void BuildColourPalette(CardOptions& o) {
  int n = 0;
  for (const CardRgb& c : kFixedColours) o.palette[std::size_t(n++)] = c;
  for (int r = 0; r <= 255; r += kCubeStep)
    for (int g = 0; g <= 255; g += kCubeStep)
      for (int b = 0; b <= 255 && n < kCardPaletteRoom; b += kCubeStep)
        o.palette[std::size_t(n++)] = {std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)};
  o.paletteCount = n;
}

std::string Upper(std::string w) {
  for (char& ch : w) ch = char(std::toupper(static_cast<unsigned char>(ch)));
  return w;
}

struct Reading {
  CardOptions* o;
  bool colourModelSeen = false;
};

void Word(const std::string& raw, Reading& r) {
  CardOptions& o = *r.o;
  const std::string w = Upper(raw);
  for (const ModelRow& m : kModels)
    if (w == m.word) {
      o.model = m.model;
      o.duplexCapable = m.duplex;
      r.colourModelSeen = m.model != CardModel::Tattoo;
      return;
    }
  if (w == "M") {
    o.monochrome = true;
    o.colorPrinter = false;
    o.ribbon = cardribbon::kBlack;
    return;
  }
  if (w == "C0" || w == "C1" || w == "C2") {
    if (!r.colourModelSeen) return;
    o.monochrome = false;
    o.colorPrinter = true;
    o.ribbon = cardribbon::kYmcko + (w[1] - '0');
    if (w == "C2") o.sixPanel = true;
    return;
  }
  for (const MonoWord& m : kMonoWords)
    if (w == m.word) {
      if (o.monochrome) o.ribbon = m.ribbon;
      return;
    }
  for (std::size_t i = 0; i < std::size(kEjectWords); ++i)
    if (w == kEjectWords[i]) {
      o.ejectMode = "dmrnikl"[i];
      return;
    }
  if (w == "BR") o.blackResin = true;
  else if (w == "OE") o.overlayFull = true;
  else if (w == "DS") o.doubleSided = o.doubleSided || o.duplexCapable;
  else if (w == "RF" || w == "MAD") o.rfidEnabled = true;
  else if (w == "RFX" || w == "MADX") o.rfidEnabled = o.expansionBoard = true;
  else if (w == "RF1" || w == "RF2" || w == "RF3") o.rfidEnabled = true, o.readerIndex = w[2] - '1';
  else if (w == "EE") o.externalEncoder = true;
  else if (w == "SM") o.insertBeforePrint = true;
  else if (w == "TL") o.timeLox = true;
  else if (w == "ET") o.standbyTimer = true;
  else if (w == "RLC") o.batchOptimization = true;
  else if (w == "NSPL") o.noSpooler = true;
  else if (w == "LOCO") o.highCoercivity = false;
  else if (w == "HICO") o.highCoercivity = true;
  else if (w == "V4") o.firmwareV4 = true;
  // VV, VL, MM, GM1 and GM2 are accepted, and nothing here depends on them; unknown words change nothing
}

// The word reader's table is only its reader here: every word is matched above.
constexpr const char* kNoKeywords[] = {""};

}  // namespace

const char* const kCardOptionWords[] = {
    "__Tattoo", "__Quantum", "__Pebble", "__Dualys", "__Primacy", "ds",    "m",     "c0",    "c1",    "c2",
    "br",       "v4",        "rf",       "rfx",      "tl",        "rf1",   "rf2",   "rf3",   "vl",    "vv",
    "ee",       "mm",        "oe",       "mc-b",     "mc-w",      "mc-si", "mc-r",  "mc-bl", "mc-gr", "mc-go",
    "mc-sv",    "mc-sc",     "mc-tc",    "mc-tp",    "loco",      "hico",  "nspl",  "sm",    "mad",   "madx",
    "et",       "rlc",       "",
};

CardOptions ParseCardOptions(const std::string& text) {
  CardOptions o;
  Reading reading{&o};
  ParameterWordPolicy policy;
  policy.leadingPartMatch = false;
  policy.exactOnly = {};
  static thread_local Reading* current = nullptr;
  current = &reading;
  ParameterWordHooks hooks;
  hooks.word = [](int, const std::string& word, PRNIO_SESSION*) { Word(word, *current); };
  RunParameterWords(text.c_str(), kNoKeywords, policy, hooks, nullptr);
  current = nullptr;

  if (o.monochrome && o.doubleSided) o.paletteTotal = 2, o.backColours = 1;
  else if (!o.monochrome && o.doubleSided) o.paletteTotal = o.sixPanel ? 5 : 8, o.backColours = o.sixPanel ? 1 : 4;
  else if (!o.monochrome) o.paletteTotal = 4, o.backColours = 0;
  if (o.colorPrinter) {
    BuildColourPalette(o);
  } else {
    // both sides print with the one ribbon
    for (int i = 0; i < o.paletteTotal; ++i) o.palette[std::size_t(i)] = CardRibbonColour(o.ribbon);
  }
  return o;
}

std::string CardRibbonWord(int ribbon) {
  std::string w = kRibbons[std::size_t(std::clamp(ribbon, 0, int(std::size(kRibbons)) - 1))].word;
  for (char& ch : w) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  return w;
}

CardRgb CardRibbonColour(int ribbon) {
  return kRibbons[std::size_t(std::clamp(ribbon, 0, int(std::size(kRibbons)) - 1))].colour;
}

int CardDefaultFeedPosition(CardModel model) {
  for (const ModelRow& m : kModels)
    if (m.model == model) return m.feedPosition;
  return 1700;
}
