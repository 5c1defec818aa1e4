#include "PrinterDrivers/drvbixolon/BixModels.h"

#include <cctype>
#include <string>

namespace {

constexpr BixModelRow kModels[] = {
    {"SLP-D220C", 80, 540, 10200, 4, 1, true, false},    {"SLP-D220", 80, 540, 10200, 4, 1, false, false},
    {"SLP-D223C", 118, 569, 4600, 2, 1, true, false},    {"SLP-D223", 118, 569, 4600, 2, 1, false, false},
    {"SLP-DX220C", 80, 540, 20200, 4, 0, true, false},   {"SLP-DX220", 80, 540, 20200, 4, 0, false, false},
    {"SLP-DX223C", 118, 569, 20200, 2, 1, true, false},  {"SLP-DX223", 118, 569, 20200, 2, 1, false, false},
    {"SLP-D400C", 80, 1040, 3040, 3, 1, true, false},    {"SLP-D400", 80, 1040, 3040, 3, 1, false, false},
    {"SLP-D403C", 118, 1057, 3261, 3, 1, true, false},   {"SLP-D403", 118, 1057, 3261, 3, 1, false, false},
    {"SLP-D420C", 80, 1040, 3040, 6, 1, true, false},    {"SLP-D420", 80, 1040, 3040, 6, 1, false, false},
    {"SLP-D423C", 118, 1057, 3261, 4, 0, true, false},   {"SLP-D423", 118, 1057, 3261, 4, 0, false, false},
    {"SLP-DL410C", 80, 1080, 10200, 3, 0, true, false},  {"SLP-DL410", 80, 1080, 10200, 3, 0, false, false},
    {"SLP-DL413C", 118, 1057, 10200, 3, 0, true, false}, {"SLP-DL413", 118, 1057, 10200, 3, 0, false, false},
    {"SLP-DX420C", 80, 1080, 10200, 5, 0, true, false},  {"SLP-DX420", 80, 1080, 10200, 5, 0, false, false},
    {"SLP-DX423C", 118, 1057, 10200, 3, 0, true, false}, {"SLP-DX423", 118, 1057, 10200, 3, 0, false, false},
    {"SLP-T400C", 80, 1040, 3040, 5, 1, true, true},     {"SLP-T400", 80, 1040, 3040, 5, 1, false, true},
    {"SLP-T403C", 118, 1057, 3261, 4, 0, true, true},    {"SLP-T403", 118, 1057, 3261, 4, 0, false, true},
    {"SLP-TX220C", 80, 540, 20200, 4, 0, true, true},    {"SLP-TX220", 80, 540, 20200, 4, 0, false, true},
    {"SLP-TX223C", 118, 569, 20200, 2, 1, true, true},   {"SLP-TX223", 118, 569, 20200, 2, 1, false, true},
    {"SLP-TX400C", 80, 1080, 10200, 5, 0, true, true},   {"SLP-TX400", 80, 1080, 10200, 5, 0, false, true},
    {"SLP-TX403C", 118, 1057, 10200, 3, 0, true, true},  {"SLP-TX403", 118, 1057, 10200, 3, 0, false, true},
    {"SLP-TX420C", 80, 1080, 20200, 5, 0, true, true},   {"SLP-TX420", 80, 1080, 20200, 5, 0, false, true},
    {"SLP-TX423C", 118, 1057, 20200, 3, 0, true, true},  {"SLP-TX423", 118, 1057, 20200, 3, 0, false, true},
    {"SRP770IIC", 80, 1040, 3040, 4, 1, true, false},    {"SRP770II", 80, 1040, 3040, 4, 1, false, false},
    {"SRP770", 80, 1040, 3040, 4, 1, false, false},      {"SPP-L3000", 80, 720, 10200, 4, 1, false, false},
    {"SPP-L310", 80, 720, 10200, 4, 1, false, false},    {"SPP-L410", 80, 1040, 10200, 3, 1, false, false},
};
static_assert(std::size(kModels) == 46);

constexpr BixCodePage kCodePages[] = {
    {"USA", "CP 437"},           {"Latin 1", "CP 850"},      {"Latin 2", "CP 852"},
    {"Portuguese", "CP 860"},    {"Canadian French", "CP 863"}, {"Nordic", "CP 865"},
    {"Latin 1", "WCP 1252"},     {"European Combined", "CP 865 + WCP 1252"},
    {"Turkish", "CP 857"},       {"Greek", "CP 737"},        {"Latin 2", "WCP 1250"},
    {"Greek", "WCP 1253"},       {"Turkish", "WCP 1254"},    {"Cyrillic", "CP 855"},
    {"Hebrew", "CP 862"},        {"Cyrillic", "CP 866"},     {"Cyrillic", "WCP 1251"},
    {"Hebrew", "WCP 1255"},      {"Greek", "CP 928"},        {"Arabic", "CP 864"},
    {"Baltic", "CP 775"},        {"Baltic", "WCP 1257"},
};
static_assert(std::size(kCodePages) == 22);

constexpr const char* kCountries[] = {"USA",       "France",   "Germany", "UK",      "Denmark 1",     "Sweden",
                                      "Italy",     "Spain 1",  "Norway",  "Denmark 2", "Japan",       "Spain 2",
                                      "Latin America", "Korea", "Slovenia/Croatia", "China"};
static_assert(std::size(kCountries) == 16);

constexpr BixFont kFonts[] = {
    {100, "6 pt, 9x16", 9, 16, '0', false, 0, false, false},
    {101, "8 pt, 12x20", 12, 20, '1', false, 0, false, false},
    {102, "10 pt, 16x25", 16, 25, '2', false, 0, false, false},
    {103, "12 pt, 19x30", 19, 30, '3', false, 0, false, false},
    {104, "15 pt, 24x38 (bold)", 24, 38, '4', false, 0, false, true},
    {105, "DUMMY", 0, 0, '0', false, 0, false, false},
    {106, "20 pt, 32x50 (bold)", 32, 50, '5', false, 0, false, true},
    {130, "30 pt, 48x76 (bold)", 48, 76, '6', false, 0, false, true},
    {131, "Korean 16x16", 16, 16, 'a', true, 9, false, true},
    {132, "Korean 24x24", 24, 24, 'b', true, 16, false, true},
    {133, "Japanese 24x24", 24, 24, 'j', true, 16, true, false},
    {134, "14 pt, 22x34", 22, 34, '7', false, 0, false, true},
    {135, "18 pt, 28x44", 28, 44, '8', false, 0, false, true},
    {136, "24 pt, 37x58", 37, 58, '9', false, 0, false, true},
    {137, "Korean 20x20", 20, 20, 'c', true, 12, false, true},
    {138, "Korean 26x26", 26, 26, 'd', true, 16, false, true},
    {139, "Korean 20x26", 20, 26, 'e', true, 16, false, true},
};
constexpr BixFont kEndFont{0, "", 0, 6, '\0', false, 0, false, false};

}  // namespace

std::span<const BixModelRow> BixModels() { return kModels; }

int BixModelByName(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  for (std::size_t i = 0; i < std::size(kModels); ++i)
    if (upper == kModels[i].name) return int(i);
  return -1;
}

std::span<const BixCodePage> BixCodePages() { return kCodePages; }
std::span<const char* const> BixCountries() { return kCountries; }
std::span<const BixFont> BixFonts() { return kFonts; }

const BixFont& BixFontOf(int number) {
  for (const BixFont& f : kFonts)
    if (f.number == number) return f;
  return kEndFont;
}
