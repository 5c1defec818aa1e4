#include "PrinterDrivers/drvcmdscript/CabModels.h"

#include <algorithm>
#include <cctype>

#include "PrinterDrivers/framework/codes/BarCodes.h"

namespace {

// name, factor, width, length, speeds, darkness, thermal transfer, direct thermal, two-sided,
// widening, centred heads
constexpr CabModelRow kModels[] = {
    {"a2+300", 118, 542, 50000, 3, 6, 0, 20, true, true, false, false, false},
    {"a2+600", 236, 570, 20000, 0, 4, 0, 20, true, false, false, false, false},
    {"A3/200", 80, 1040, 10000, 2, 8, 0, 20, true, true, false, false, false},
    {"A3/300", 118, 1084, 10000, 2, 6, 0, 20, true, true, false, false, false},
    {"A4/300", 118, 1056, 10000, 2, 10, 0, 20, true, true, false, false, false},
    {"A4/600", 236, 1056, 10000, 2, 4, 0, 20, true, true, false, false, false},
    {"a4+203", 80, 1040, 50000, 3, 10, 0, 20, true, true, false, false, false},
    {"a4+300k", 118, 1056, 20000, 0, 5, 0, 20, true, true, false, false, false},
    {"a4+300m", 118, 1056, 20000, 0, 5, 0, 20, true, true, false, true, false},
    {"a4+300", 118, 1056, 40000, 0, 10, 0, 20, true, true, false, false, false},
    {"a4+600m", 236, 1056, 10000, 0, 4, 0, 20, true, false, false, true, false},
    {"a4+600", 236, 1056, 10000, 0, 4, 0, 20, true, false, false, false, false},
    {"a4.3+203", 80, 1040, 20000, 3, 8, 0, 20, true, true, false, false, false},
    {"a4.3+300", 118, 1084, 20000, 3, 6, 0, 20, true, true, false, false, false},
    {"A6/300", 118, 1626, 10000, 2, 8, 0, 20, true, true, false, false, false},
    {"a6+200", 80, 1680, 40000, 3, 8, 0, 20, true, true, false, false, false},
    {"a6+300", 118, 1626, 30000, 3, 8, 0, 20, true, true, false, false, false},
    {"A8/300", 118, 2160, 6500, 2, 6, 0, 20, true, true, false, false, false},
    {"a8+300", 118, 2160, 20000, 3, 6, 0, 20, true, true, false, false, false},
    {"e4-200", 80, 1080, 10160, 0, 3, 0, 20, true, true, false, false, false},
    {"e4-300", 118, 1080, 10160, 0, 3, 0, 20, true, true, false, false, false},
    {"eos1/203", 80, 1080, 10000, 0, 5, 0, 30, true, true, false, true, false},
    {"eos1/300", 118, 1057, 10000, 0, 5, 0, 30, true, true, false, true, false},
    {"eos2/203", 80, 1080, 10000, 0, 6, 0, 30, true, true, false, true, false},
    {"eos2/300", 118, 1057, 10000, 0, 6, 0, 30, true, true, false, true, false},
    {"eos4/203", 80, 1080, 10000, 0, 5, 0, 30, true, true, false, true, false},
    {"eos4/300", 118, 1057, 10000, 0, 5, 0, 30, true, true, false, true, false},
    {"eos5/203", 80, 1080, 10000, 0, 6, 0, 30, true, true, false, true, false},
    {"eos5/300", 118, 1057, 10000, 0, 6, 0, 30, true, true, false, true, false},
    {"Hermes_A4/300", 118, 1056, 10000, 2, 10, 0, 20, true, true, false, false, false},
    {"Hermes_A4/600", 236, 1056, 10000, 2, 4, 0, 20, true, true, false, false, false},
    {"Hermes_A5/300", 118, 1056, 2500, 2, 10, 0, 20, true, true, false, false, false},
    {"Hermes_A5/600", 236, 1056, 2500, 2, 4, 0, 20, true, true, false, false, false},
    {"Hermes+2/300", 118, 542, 20000, 2, 6, 0, 20, true, true, false, false, false},
    {"Hermes+2/600", 236, 570, 10000, 0, 4, 0, 20, true, true, false, false, false},
    {"Hermes+4/200", 80, 1040, 20000, 3, 10, 0, 20, true, true, false, false, false},
    {"Hermes+4/300", 118, 1056, 20000, 3, 10, 0, 20, true, true, false, false, false},
    {"Hermes+4/600", 236, 1056, 10000, 0, 4, 0, 20, true, true, false, false, false},
    {"Hermes+4.3/200", 80, 1040, 20000, 3, 10, 0, 20, true, true, false, false, false},
    {"Hermes+4.3/300", 118, 1084, 20000, 3, 10, 0, 20, true, true, false, false, false},
    {"Hermes+6/200", 80, 1680, 20000, 3, 8, 0, 20, true, true, false, false, false},
    {"Hermes+6/300", 118, 1626, 20000, 3, 8, 0, 20, true, true, false, false, false},
    {"Mach4-203", 80, 1040, 45000, 2, 8, 0, 20, true, true, false, true, false},
    {"Mach4-300", 118, 1056, 45000, 2, 8, 0, 20, true, true, false, true, false},
    {"Mach4-600", 236, 1056, 45000, 0, 4, 0, 20, true, false, false, true, false},
    {"Mach4S-300", 118, 1057, 20000, 0, 12, 0, 20, true, true, false, true, false},
    {"Mach4S-600", 236, 1057, 20000, 0, 6, 0, 20, true, true, false, true, false},
    {"Mach4.3S-203", 80, 1040, 20000, 0, 10, 0, 20, true, true, false, true, false},
    {"Mach4.3S-300", 118, 1084, 20000, 0, 10, 0, 20, true, true, false, true, false},
    {"M4-200", 80, 1040, 10000, 2, 6, 0, 20, true, true, false, false, false},
    {"M4-300", 118, 1084, 10000, 2, 4, 0, 20, true, true, false, false, false},
    {"PX4-200", 80, 1040, 50000, 3, 10, 0, 20, true, true, false, false, false},
    {"PX4-300", 118, 1056, 40000, 3, 10, 0, 20, true, true, false, false, false},
    {"PX4-600", 236, 1056, 10000, 0, 4, 0, 20, true, true, false, false, false},
    {"PX43-200", 80, 1040, 50000, 3, 10, 0, 20, true, true, false, false, false},
    {"PX43-300", 118, 1084, 40000, 3, 6, 0, 20, true, true, false, false, false},
    {"PX6-200", 80, 1680, 40000, 3, 8, 0, 20, true, true, false, false, false},
    {"PX6-300", 118, 1626, 30000, 3, 8, 0, 20, true, true, false, false, false},
    {"Squix2/300", 118, 569, 20000, 0, 10, 0, 20, true, false, false, false, false},
    {"Squix2/600", 236, 541, 20000, 0, 6, 0, 20, true, false, false, false, false},
    {"Squix4/300M", 118, 1057, 20000, 0, 12, 0, 20, true, false, false, true, false},
    {"Squix4/300", 118, 1057, 20000, 0, 12, 0, 20, true, false, false, false, false},
    {"Squix4/600M", 236, 1057, 20000, 0, 6, 0, 20, true, false, false, true, false},
    {"Squix4/600", 236, 1057, 20000, 0, 6, 0, 20, true, false, false, false, false},
    {"Squix4.3/200M", 80, 1040, 20000, 3, 10, 0, 20, true, true, false, true, false},
    {"Squix4.3/200", 80, 1040, 20000, 3, 10, 0, 20, true, true, false, false, false},
    {"Squix4.3/300M", 118, 1084, 20000, 3, 10, 0, 20, true, true, false, true, false},
    {"Squix4.3/300", 118, 1084, 20000, 3, 10, 0, 20, true, true, false, false, false},
    {"Squix6.3/200", 80, 1680, 20000, 0, 10, 0, 20, true, false, false, false, false},
    {"Squix6.3/300", 118, 1626, 20000, 0, 10, 0, 20, true, false, false, false, false},
    {"Squix4.3TD/200", 80, 1040, 20000, 3, 10, 0, 20, false, true, false, false, false},
    {"Squix4.3TD/300", 118, 1084, 20000, 3, 10, 0, 20, false, true, false, false, false},
    {"t2000ct", 118, 1056, 20000, 0, 5, 0, 20, true, true, false, false, false},
    {"XD4", 118, 1056, 20000, 0, 5, 0, 20, true, true, true, true, true},
    {"XDQ4/300", 118, 1057, 20000, 0, 8, 0, 20, true, true, true, true, true},
    {"XDQ4.2/600", 236, 541, 20000, 0, 4, 0, 20, true, true, true, true, true},
    {"XDQ4/300SS", 118, 1057, 20000, 0, 8, 0, 20, true, true, false, true, false},
    {"XDQ4.2/600SS", 236, 541, 20000, 0, 4, 0, 20, true, true, false, true, false},
};
static_assert(std::size(kModels) == 78);

constexpr const char* kDefaultModel = "A3/300";

constexpr CabFont kFonts[] = {
    {100, "Bitmap 12x12", -1, 12, 12, CabFontKind::Bitmap, true, true, u"Courier New", 700, 25},
    {101, "Bitmap 16x16", -2, 16, 16, CabFontKind::Bitmap, true, true, u"Courier New", 700, 25},
    {102, "Bitmap 16x32", -3, 16, 32, CabFontKind::Bitmap, true, true, u"Courier New", 700, 30},
    {103, "OCR-A", -4, 26, 48, CabFontKind::Fixed, false, false, u"Courier New", 700, 33},
    {104, "OCR-B", -5, 22, 40, CabFontKind::Fixed, false, false, u"Courier New", 700, 20},
    {105, "dummy", 0, 0, 0, CabFontKind::Fixed, false, false, u"Courier New", 400, -1},
    {106, "Swiss 721", 3, 0, 0, CabFontKind::Scalable, true, true, u"Arial", 400, 20},
    {107, "Swiss 721 Bold", 5, 0, 0, CabFontKind::Scalable, false, true, u"Arial", 700, 20},
    {108, "Monospace 821", 596, 0, 0, CabFontKind::Scalable, true, true, u"Courier New", 400, 20},
};

struct BarName {
  bartype::Code type;
  const char* name;
};
constexpr BarName kBarNames[] = {
    {bartype::Codabar, "CODABAR"},          {bartype::Code39, "CODE39"},
    {bartype::Interleaved25, "2OF5INTERLEAVED"}, {bartype::Ean13, "EAN13"},
    {bartype::Ean8, "EAN8"},                {bartype::Code128, "CODE128"},
    {bartype::UpcA, "UPCA"},                {bartype::UpcE, "UPCE"},
    {bartype::AddOn2, "ADDON2"},            {bartype::AddOn5, "ADDON5"},
    {bartype::Ean128, "EAN128"},            {bartype::Code93, "CODE93"},
    {bartype::Itf14, "2OF5INTERLEAVED"},
};

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::span<const CabModelRow> CabModels() { return kModels; }

const CabModelRow* CabModelByName(std::string_view name) {
  for (const CabModelRow& m : kModels)
    if (SameName(m.name, name)) return &m;
  return nullptr;
}

const CabModelRow& CabDefaultModel() { return *CabModelByName(kDefaultModel); }

int CabSpeedOfIndex(int index) {
  const int last = int(std::size(kCabSpeeds)) - 1;
  return kCabSpeeds[std::clamp(index, 0, last)];
}

int CabIndexOfSpeed(int speed) {
  for (std::size_t i = 0; i < std::size(kCabSpeeds); ++i)
    if (kCabSpeeds[i] == speed) return int(i);
  return 0;
}

std::span<const CabFont> CabFonts() { return kFonts; }
bool CabIsFont(int number) { return number >= kCabFirstFont && number <= kCabLastFont; }
const CabFont& CabFontOf(int number) { return kFonts[CabIsFont(number) ? number - kCabFirstFont : 0]; }

const char* CabBarcodeName(int type) {
  for (const BarName& b : kBarNames)
    if (b.type == type) return b.name;
  return nullptr;
}
