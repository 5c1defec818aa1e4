// The RING driver's own settings files in its settings folder: "ringrgb.ini" (service-panel
// values and the ribbon colour of each head) and "ringopt.ini" (the TrueType fonts kept in
// the printer), and the model's printer-font table built with them.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kRingRgbFile = "ringrgb.ini";
inline constexpr const char* kRingOptFile = "ringopt.ini";

// A number as the settings take it: blanks, an optional sign with optional blanks after it,
// then decimal digits to the end; an empty text is 0. False for anything else.
bool RingParseNumber(std::string_view text, int* value);

struct RingServiceRecord {
  int changed = 0;
  int labelType = 1;   // 1 die cut, 2 continuous, 3 cut sheet
  int labelSkip = 1;   // 1 yes, 0 no
  int hpLevel = 0;     // -15 to 15
  int hpLength = 100;  // 0.1 mm, 100 to 9000
  int speed = 2;       // 1 4800, 2 9600, 3 19200, 4 38400 baud
  int parity = 1;      // 1 none, 2 even, 3 odd
  int stopBits = 1;
  int dataLength = 1;  // 1 eight, 2 seven
  int control = 1;     // 1 RS/DS, 2 Xon/Xoff
};
void RingReadServiceSettings(const std::filesystem::path& folder, RingServiceRecord& record);
bool RingWriteServiceSettings(const std::filesystem::path& folder, const RingServiceRecord& record);

struct RingRgb {
  std::uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const RingRgb&) const = default;
};
inline constexpr int kRingHeads = 4;
struct RingHeadColours {
  std::array<RingRgb, kRingHeads> colour{};
  int headsInUse = 1;
  int black = -1, magenta = -1, cyan = -1, yellow = -1;  // head index 0-3, -1 none
  bool colourBitmaps = false;                            // all four roles present and NC not given
  bool separation = false;                               // and BW not given either: four planes
};
// A head colour value "RGB( r , g , b )", any case; false (black) when it is not one.
bool RingParseRgb(std::string_view text, RingRgb* out);
void RingReadHeadColours(const std::filesystem::path& folder, bool noColour, bool blackAndWhite,
                         RingHeadColours& heads);
bool RingWriteHeadColours(const std::filesystem::path& folder, const RingHeadColours& heads);

// The fixed 16-colour palette offered for the heads.
inline constexpr int kRingPaletteColours = 16;
const std::array<RingRgb, kRingPaletteColours>& RingPalette();

inline constexpr int kRingTrueTypeSlots = 10;
inline constexpr int kRingTrueTypeNameChars = 151;
struct RingTrueTypeFont {
  int downloaded = 0;
  std::string name;
};
using RingTrueTypeList = std::array<RingTrueTypeFont, kRingTrueTypeSlots>;
RingTrueTypeList RingReadTrueTypeFonts(const std::filesystem::path& folder);
bool RingWriteTrueTypeFonts(const std::filesystem::path& folder, const RingTrueTypeList& fonts);

// A printer font of the model; font ids from 139 are the downloaded TrueType fonts.
struct RingFont {
  const char* name = "End, 0 x 0";
  int width = 0, height = 0;
  int spacing = 0;  // percent of the height added for the line pitch
  int printerFont = 0;
  int kanji = 0;  // 1 Mincho, 2 Gothic
  bool bitmap = false, scalable = false, outline = false, codePage = false, ank = false;
  int id = 0;
};
inline constexpr int kRingFirstTrueTypeFont = 139;
// The model's fonts in font-set order (the outline font added with "OF"); no end record.
std::vector<RingFont> RingBuildFontTable(int fontSet, bool outlineFont, bool japanese);
// The font of that id, or the end record (all values 0).
RingFont RingFindFont(const std::vector<RingFont>& table, int id);
