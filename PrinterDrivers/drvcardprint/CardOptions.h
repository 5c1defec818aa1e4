// The card printer's option words (model, ribbon, panels, encoders, eject mode) and the
// colours it offers the engine: what the printer is, read from the parameter text.
#pragma once
#include <array>
#include <cstdint>
#include <string>

struct CardRgb {  // three bytes, as the engine reads the palette of sub-code 92
  std::uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const CardRgb&) const = default;
};
static_assert(sizeof(CardRgb) == 3);

enum class CardModel : int { Tattoo = 0, Quantum = 1, Pebble = 2, Dualys = 3, Primacy = 4, Quantum2 = 5 };

// Ribbon codes; the word each sends with "Pr" comes from CardRibbonWord.
namespace cardribbon {
inline constexpr int kBlack = 0, kYmcko = 1, kYmckos = 2, kYmckok = 3, kWhite = 4, kRed = 5, kBlue = 6,
                     kGreen = 7, kGold = 8, kSilver = 9, kScratch = 10, kThermal = 11, kThermalPaper = 12,
                     kSignature = 13;
}

inline constexpr int kCardWidthDots = 1016, kCardHeightDots = 648;
inline constexpr int kCardDotsPer100 = 118;
inline constexpr int kCardPaletteRoom = 256;

struct CardOptions {
  int widthDots = kCardWidthDots, heightDots = kCardHeightDots, dotsPer100 = kCardDotsPer100;
  CardModel model = CardModel::Tattoo;
  bool monochrome = true, colorPrinter = false, duplexCapable = false, doubleSided = false;
  int ribbon = cardribbon::kBlack;
  bool blackResin = false, overlayFull = false, sixPanel = false;
  bool highCoercivity = false, firmwareV4 = false;
  bool rfidEnabled = false, expansionBoard = false, externalEncoder = false, timeLox = false;
  int readerIndex = 0;
  bool insertBeforePrint = false, standbyTimer = false, batchOptimization = false, noSpooler = false;
  char ejectMode = 0;  // the "Pcem" letter, 0 for none
  // the colours offered to the engine, and how many of them belong to the front and back
  std::array<CardRgb, kCardPaletteRoom> palette{};
  int paletteCount = 0, paletteTotal = 1, backColours = 0;
};

// What the DRIVERPARAMS page puts into an empty parameter text.
inline constexpr const char* kCardDefaultParameters = "c0 br mad";
// The SERVICE dialog's printer commands.
inline constexpr const char* kCardSoftwareReset = "Srs";
inline constexpr const char* kCardBusyOnError = "Pem;0;s";
inline constexpr const char* kCardNoBusyOnError = "Pem;3;s";

// The text read word by word (a word also ends at "=", which ends the text).
CardOptions ParseCardOptions(const std::string& text);
// The word of the ribbon as "Pr" sends it, lower case ("ymcko", "kb", "114;t").
std::string CardRibbonWord(int ribbon);
CardRgb CardRibbonColour(int ribbon);
// The feed position of the model when the field gives none.
int CardDefaultFeedPosition(CardModel model);
// The option words the engine's parameter editor offers (sub-code 139), ended by an empty word.
extern const char* const kCardOptionWords[];
