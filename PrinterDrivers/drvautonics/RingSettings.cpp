/*
 * Reads and writes the driver's two settings files and builds the printer-font table from fixed
 * rows. Reading never fails as a whole: a missing, malformed or out-of-range value is replaced by
 * a default, a black head colour or an empty font slot, so callers always get a filled structure.
 * Writing hands all the values of a group over in one call and returns its result. RingParseNumber
 * is the strict number reader beneath the ranged settings and the colour values, while the font
 * sets choose rows by printer font number.
 */
#include "PrinterDrivers/drvautonics/RingSettings.h"

#include <cctype>
#include <cstdio>
#include <span>
#include <string>

#include "platform/ini/Profile.h"

namespace {

std::string File(const std::filesystem::path& folder, const char* name) { return (folder / name).string(); }

// A key's value with the reader's limit on its length (characters without the terminator).
std::string Read(const std::string& file, const char* section, const char* key, const char* def, std::size_t chars) {
  std::string value = plat::ini::Get(file, section, key, def);
  if (value.size() > chars) value.resize(chars);
  return value;
}

// The value when it is a number inside [low, high], else `fallback`.
int Ranged(const std::string& file, const char* section, const char* key, const char* def, int low, int high,
           int fallback) {
  // `def` stands in for a missing key, `fallback` for a value that is no number or out of range;
  // the two can differ, as they do for the speed. An empty text parses as 0 and is then judged by
  // the range like any other number.
  int v = 0;
  if (!RingParseNumber(Read(file, section, key, def, 99), &v) || v < low || v > high) return fallback;
  return v;
}

// Two numbers identify a row: printerFont, by which the sets below choose it, and id, by which
// RingFindFont looks it up. They do not run in step: printer font 44 has id 125, between the rows
// with ids 110 and 111.
struct FontRow {
  RingFont font;
  const char* japanese;  // null: the English name
};

// clang-format off
const FontRow kFonts[] = {
    {{"Ank, 16 x 16", 16, 16, 15, 1, 0, true, false, false, false, true, 100}, nullptr},
    {{"Ank, 32 x 40", 32, 40, 15, 4, 0, true, false, false, false, true, 101}, nullptr},
    {{"Ank, 24 x 36", 24, 36, 15, 5, 0, true, false, false, false, true, 102}, nullptr},
    {{"Ank, 24 x 24", 24, 24, 15, 6, 0, true, false, false, false, true, 103}, nullptr},
    {{"Ank, 12 x 12", 12, 12, 15, 7, 0, true, false, false, false, true, 104}, nullptr},
    {{"DUMMY", 1, 1, 0, 100, 0, true, false, false, false, false, 105}, nullptr},
    {{"Ank, 8 x 8", 8, 8, 15, 8, 0, true, false, false, false, true, 106}, nullptr},
    {{"OCRB, 16 x 18", 16, 18, 15, 40, 0, true, false, false, false, false, 107}, nullptr},
    {{"OCRB, 24 x 27", 24, 27, 15, 41, 0, true, false, false, false, false, 108}, nullptr},
    {{"OCRB, 32 x 36", 32, 36, 15, 42, 0, true, false, false, false, false, 109}, nullptr},
    {{"OCRB, 40 x 45", 40, 45, 15, 43, 0, true, false, false, false, false, 110}, nullptr},
    {{"OCRB, 20 x 24", 20, 24, 15, 44, 0, true, false, false, false, false, 125}, nullptr},
    {{"OCRB, 32 x 32", 32, 32, 15, 45, 0, true, false, false, false, false, 111}, nullptr},
    {{"Ank, 48 x 60", 48, 60, 15, 3, 0, true, false, false, false, true, 112}, nullptr},
    {{"M font - Smooth Scalable, Codepage 850", 48, 60, 0, 32, 0, false, true, false, true, false, 113},
     "M フォント - スムーススケーラブル, コードページ 850"},
    {{"Ank, 16 x 24", 16, 24, 15, 2, 0, true, false, false, false, true, 114}, nullptr},
    {{"Mincho Kanji, 16 x 16", 16, 16, 0, 10, 1, true, false, false, false, false, 115}, "明朝体漢字, 16 x 16"},
    {{"Mincho Kanji, 24 x 24", 24, 24, 0, 11, 1, true, false, false, false, false, 116}, "明朝体漢字, 24 x 24"},
    {{"Mincho Kanji, 32 x 32", 32, 32, 0, 12, 1, true, false, false, false, false, 117}, "明朝体漢字, 32 x 32"},
    {{"Gothic Kanji, 16 x 16", 16, 16, 0, 15, 2, true, false, false, false, false, 118}, "ゴシック体漢字, 16 x 16"},
    {{"Gothic Kanji, 24 x 24", 24, 24, 0, 16, 2, true, false, false, false, false, 119}, "ゴシック体漢字, 24 x 24"},
    {{"Gothic Kanji, 32 x 32", 32, 32, 0, 17, 2, true, false, false, false, false, 120}, "ゴシック体漢字, 32 x 32"},
    {{"User defined, 24 x 24", 24, 24, 0, 20, 0, true, false, false, false, false, 121}, "外字, 24 x 24"},
    {{"Outline", 32, 30, 0, 31, 0, false, false, true, false, false, 122}, "アウトラインフォント"},
    {{"Outline Japanese", 32, 30, 0, 30, 2, false, false, true, false, false, 123}, "アウトラインフォント　日本語"},
    {{"M font - Smooth Scalable, Codepage 437", 48, 60, 0, 33, 0, false, true, false, true, false, 124},
     "M フォント - スムーススケーラブル, コードページ 437"},
};

// The sets list printerFont values, and their order is the order of the finished table. A number
// without a row in kFonts would be left out silently, so a new number needs its row as well.
constexpr int kSet2[] = {1, 4, 5, 6, 7, 100, 8, 40, 41, 42, 43, 44, 45, 3, 32, 2, 12, 11, 15, 16, 17, 33};
constexpr int kSet3[] = {1, 4, 5, 6, 7, 100, 8, 40, 41, 42, 43, 44, 45, 15, 16};
constexpr int kSet4[] = {1, 4, 5, 6, 7, 100, 8, 40, 41, 42, 43, 44, 45, 3, 2, 12, 15, 16, 17};
constexpr int kSet57[] = {1, 4, 5, 6, 7, 100, 8, 40, 41, 42, 43, 44, 45, 3, 32, 2, 15, 16, 17, 33};
// Serves every font set other than 2, 3, 4, 5 and 7.
constexpr int kSetOther[] = {1, 4, 5, 6, 7, 100, 8, 40, 41, 42, 43, 44, 45, 3, 32, 2, 10, 11, 15, 16, 33};
constexpr int kOutlineAddOn[] = {30};
// clang-format on

const std::array<RingRgb, kRingPaletteColours> kPalette = {{{0, 0, 0},
                                                            {255, 0, 255},
                                                            {0, 0, 255},
                                                            {255, 255, 0},
                                                            {0, 0, 128},
                                                            {0, 128, 0},
                                                            {0, 128, 128},
                                                            {128, 0, 0},
                                                            {128, 0, 128},
                                                            {255, 128, 0},
                                                            {192, 192, 192},
                                                            {128, 128, 128},
                                                            {0, 255, 0},
                                                            {0, 255, 255},
                                                            {255, 0, 0},
                                                            {255, 255, 255}}};

void AppendFonts(std::vector<RingFont>& table, std::span<const int> numbers, bool japanese) {
  for (int number : numbers)
    for (const FontRow& row : kFonts)
      if (row.font.printerFont == number) {
        // The row is copied, so the Japanese name replaces only the copy's pointer and kFonts
        // stays as it is. The names are string literals and are never freed.
        RingFont f = row.font;
        if (japanese && row.japanese) f.name = row.japanese;
        table.push_back(f);
        break;
      }
}

}  // namespace

// Strict to the last character: "+ 12" gives 12 and "- 7" gives -7, but "12 " fails because of the
// trailing blank. A sign with no digits gives 0, like an empty text. On failure *value is set to
// 0, so a caller that needs its old value must keep it elsewhere.
bool RingParseNumber(std::string_view t, int* value) {
  std::size_t i = 0;
  while (i < t.size() && t[i] == ' ') ++i;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
    negative = t[i++] == '-';
    while (i < t.size() && t[i] == ' ') ++i;
  }
  long v = 0;
  for (; i < t.size(); ++i) {
    // The limit is tested before the multiplication: the largest v let through is 100000000, which
    // one more digit takes to 1000000009 at most, still inside a 32-bit int.
    if (t[i] < '0' || t[i] > '9' || v > 100000000L) {
      *value = 0;
      return false;
    }
    v = v * 10 + (t[i] - '0');
  }
  *value = int(negative ? -v : v);
  return true;
}

// Fills every field except `changed`. Each key is judged by itself, so one bad value does not
// disturb the others.
void RingReadServiceSettings(const std::filesystem::path& folder, RingServiceRecord& r) {
  const std::string f = File(folder, kRingRgbFile);
  r.hpLevel = Ranged(f, "Calibration", "HPlevel", "0", -15, 15, 0);
  r.hpLength = Ranged(f, "Calibration", "HPlength", "100", 100, 9000, 100);
  r.labelType = Ranged(f, "LabelType", "Type", "1", 1, 3, 1);
  int skip = 0;
  // The file holds 1 for yes and 2 for no, the record 1 and 0. Only a clean 2 switches the skip
  // off; a missing key or any other text means yes.
  r.labelSkip = RingParseNumber(Read(f, "LabelType", "LabelSkip", "1", 99), &skip) && skip == 2 ? 0 : 1;
  // Unlike the other keys, an invalid speed keeps what the record already held, so the caller's
  // record must be initialised. A missing key still gives 2.
  r.speed = Ranged(f, "ComSetup", "Speed", "2", 1, 4, r.speed);
  r.parity = Ranged(f, "ComSetup", "Parity", "1", 1, 3, 1);
  r.stopBits = Ranged(f, "ComSetup", "StopBit", "1", 1, 2, 1);
  r.dataLength = Ranged(f, "ComSetup", "DataLength", "1", 1, 2, 1);
  r.control = Ranged(f, "ComSetup", "Control", "1", 1, 2, 1);
}

// The values are written as they stand; the ranges are applied only when they are read back.
// labelSkip returns to the file's 1 and 2, which RingReadServiceSettings expects.
bool RingWriteServiceSettings(const std::filesystem::path& folder, const RingServiceRecord& r) {
  const auto n = [](int v) { return std::to_string(v); };
  // the values belong together: one replace of the file
  return plat::WritePrivateProfileStringsA({{"Calibration", "HPlevel", n(r.hpLevel)},
                                            {"Calibration", "HPlength", n(r.hpLength)},
                                            {"LabelType", "Type", n(r.labelType)},
                                            {"LabelType", "LabelSkip", n(r.labelSkip ? 1 : 2)},
                                            {"ComSetup", "Speed", n(r.speed)},
                                            {"ComSetup", "Parity", n(r.parity)},
                                            {"ComSetup", "StopBit", n(r.stopBits)},
                                            {"ComSetup", "DataLength", n(r.dataLength)},
                                            {"ComSetup", "Control", n(r.control)}},
                                           File(folder, kRingRgbFile).c_str());
}

// Traced for "rgb( 255, 0,255)": upper-cased, stripped of "RGB(" and the bracket, it leaves " 255,
// 0,255", which splits into 255, 0 and 255. The result stays black until all three parts have
// parsed, so a failure halfway leaves no mixed colour. Each number keeps only its low eight bits.
bool RingParseRgb(std::string_view text, RingRgb* out) {
  *out = RingRgb{};
  std::string t(text);
  for (char& c : t) c = char(std::toupper(static_cast<unsigned char>(c)));
  if (t.rfind("RGB(", 0) != 0) return false;
  std::string rest = t.substr(4);
  // The closing bracket may be missing. Only the first one is removed; a second stays in the text
  // and makes the number parse fail.
  if (const std::size_t close = rest.find(')'); close != std::string::npos) rest.erase(close, 1);
  int v[3] = {};
  for (int i = 0; i < 3; ++i) {
    // The first two numbers need a comma after them. The third takes all that is left, so a fourth
    // value fails on its comma.
    std::size_t end = i < 2 ? rest.find(',') : rest.size();
    if (end == std::string::npos) return false;
    std::string piece = rest.substr(0, end);
    if (i == 2)
      while (!piece.empty() && piece.back() == ' ') piece.pop_back();  // only blanks may follow the third
    // blanks before a number, none between it and its comma
    if (piece.empty() || piece.back() == ' ' || !RingParseNumber(piece, &v[i])) return false;
    rest = i < 2 ? rest.substr(end + 1) : std::string();
  }
  *out = RingRgb{std::uint8_t(v[0] & 0xFF), std::uint8_t(v[1] & 0xFF), std::uint8_t(v[2] & 0xFF)};
  return true;
}

// Expects headsInUse to be set by the caller and only caps it at the number of heads; everything
// else in `h` is worked out afresh.
void RingReadHeadColours(const std::filesystem::path& folder, bool noColour, bool blackAndWhite, RingHeadColours& h) {
  const std::string f = File(folder, kRingRgbFile);
  if (h.headsInUse > kRingHeads) h.headsInUse = kRingHeads;
  h.colourBitmaps = h.separation = false;
  // The roles are cleared first, or a role from an earlier read would survive after its colour has
  // gone from the file.
  h.black = h.magenta = h.cyan = h.yellow = -1;
  for (int n = 0; n < kRingHeads; ++n) {
    const std::string key = "HEAD" + std::to_string(n + 1) + "COLOR";
    // The result is not needed: a value that does not parse leaves the head black, the same as a
    // missing key.
    RingParseRgb(Read(f, "COLORTABLE", key.c_str(), "RGB(0,0,0)", 48), &h.colour[n]);
    const RingRgb c = h.colour[n];
    // When several heads share a colour the last one gets the role: with four black heads, black
    // is 3 and the other roles stay -1.
    if (c == RingRgb{0, 0, 0}) h.black = n;
    if (c == RingRgb{255, 0, 255}) h.magenta = n;
    if (c == RingRgb{0, 255, 255}) h.cyan = n;
    if (c == RingRgb{255, 255, 0}) h.yellow = n;
  }
  // There are as many heads as roles and a head can fill only one, so this holds only when the
  // four heads carry four different colours out of these. The number of heads in use plays no
  // part.
  const bool allRoles = h.black >= 0 && h.magenta >= 0 && h.cyan >= 0 && h.yellow >= 0;
  h.colourBitmaps = allRoles && !noColour;
  h.separation = h.colourBitmaps && !blackAndWhite;
}

bool RingWriteHeadColours(const std::filesystem::path& folder, const RingHeadColours& h) {
  std::vector<plat::ProfileEntryA> entries{{"COLORTABLE", "NOHEADS", std::to_string(h.headsInUse)}};
  for (int n = 0; n < kRingHeads; ++n) {
    // The longest text, "RGB(255,255,255)", has 16 characters and fits easily.
    char value[48];
    std::snprintf(value, sizeof value, "RGB(%d,%d,%d)", h.colour[n].red, h.colour[n].green, h.colour[n].blue);
    entries.push_back({"COLORTABLE", "HEAD" + std::to_string(n + 1) + "COLOR", value});
  }
  return plat::WritePrivateProfileStringsA(entries, File(folder, kRingRgbFile).c_str());
}

const std::array<RingRgb, kRingPaletteColours>& RingPalette() { return kPalette; }

// Slots 0 to 9 are the keys Font100 to Font109. A slot whose value is missing or malformed stays
// empty at its own index, so the later fonts do not move up.
RingTrueTypeList RingReadTrueTypeFonts(const std::filesystem::path& folder) {
  const std::string f = File(folder, kRingOptFile);
  RingTrueTypeList list{};
  for (int i = 0; i < kRingTrueTypeSlots; ++i) {
    const std::string key = "Font" + std::to_string(100 + i);
    const std::string v = Read(f, "TTFONTS", key.c_str(), "", 299);
    // The form is one flag character, a comma and a quoted name. For 1,"Name" the flag is v[0] and
    // the name starts at index 3. The length is tested first, so the indexes are valid.
    if (v.size() < 3 || v[1] != ',' || v[2] != '"') continue;
    list[i].downloaded = v[0] == '1' ? 1 : 0;
    std::string name = v.substr(3);
    // The name ends at the next quote, so it cannot contain one; without a closing quote the rest
    // of the value is taken.
    if (const std::size_t quote = name.find('"'); quote != std::string::npos) name.resize(quote);
    if (name.size() > kRingTrueTypeNameChars) name.resize(kRingTrueTypeNameChars);
    list[i].name = name;
  }
  return list;
}

bool RingWriteTrueTypeFonts(const std::filesystem::path& folder, const RingTrueTypeList& fonts) {
  const std::string f = File(folder, kRingOptFile);
  // the section is written whole: its lines replace the old ones in one write
  std::string lines;
  for (int i = 0; i < kRingTrueTypeSlots; ++i) {
    // Empty slots are written too, as 0,"", which clears a font that stood there before.
    lines +=
        "Font" + std::to_string(100 + i) + "=" + std::to_string(fonts[i].downloaded) + ",\"" + fonts[i].name + "\"";
    // Each line ends with a zero character and one more ends the list, the form a profile section
    // write expects. Leaving out the last would let the reader run on past the lines.
    lines.push_back('\0');
  }
  lines.push_back('\0');
  return plat::WritePrivateProfileSectionA("TTFONTS", lines.c_str(), f.c_str());
}

// The flag `japanese` changes only names, never which fonts are present or their order, so the
// table has to be rebuilt when the language changes but ids stay valid.
std::vector<RingFont> RingBuildFontTable(int fontSet, bool outlineFont, bool japanese) {
  std::vector<RingFont> table;
  switch (fontSet) {
    case 2:
      AppendFonts(table, kSet2, japanese);
      break;
    case 3:
      AppendFonts(table, kSet3, japanese);
      break;
    case 4:
      AppendFonts(table, kSet4, japanese);
      break;
    case 5:
    case 7:
      AppendFonts(table, kSet57, japanese);
      break;
    default:
      AppendFonts(table, kSetOther, japanese);
      break;
  }
  // Added last, so the positions of the set's own fonts are the same with and without it.
  if (outlineFont) AppendFonts(table, kOutlineAddOn, japanese);
  return table;
}

// Returns a copy, which stays usable after the table is rebuilt. No row has id 0, so an id of 0 in
// the result tells the caller that the font is not in this model's table.
RingFont RingFindFont(const std::vector<RingFont>& table, int id) {
  for (const RingFont& f : table)
    if (f.id == id) return f;
  return RingFont{};
}
