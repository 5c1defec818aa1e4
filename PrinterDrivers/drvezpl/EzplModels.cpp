#include "PrinterDrivers/drvezpl/EzplModels.h"

#include <cctype>

namespace {

constexpr EzplModel kModels[] = {
    {"BP500L", 80, 1080, 17270, 2, 5},     {"BP520L", 80, 1080, 17270, 2, 7},
    {"BP530L", 118, 1075, 7749, 2, 5},     {"DT200", 80, 540, 65535, 2, 7},
    {"DT230", 118, 570, 32000, 2, 5},      {"DT2X", 80, 540, 17270, 2, 7},
    {"DT4X", 80, 1080, 17270, 2, 5},       {"DT4X+", 80, 1080, 65535, 2, 7},
    {"DT43X+", 118, 1057, 32000, 2, 5},    {"EZ1100P", 80, 1080, 17270, 2, 4},
    {"EZ1200", 80, 1040, 17270, 2, 6},     {"EZ1200P", 80, 1080, 17270, 2, 6},
    {"EZ1300", 118, 1058, 7620, 2, 3},     {"EZ1300P", 118, 1075, 7620, 2, 4},
    {"EZ2050", 80, 1040, 25400, 2, 6},     {"EZ2150", 118, 1020, 11430, 2, 4},
    {"EZ2200", 80, 1059, 12700, 2, 6},     {"EZ2200P", 80, 1040, 45720, 2, 7},
    {"EZ2250i", 80, 1040, 25400, 2, 7},    {"EZ2300", 118, 1040, 5585, 2, 4},
    {"EZ2300P", 118, 1040, 21590, 2, 6},   {"EZ2350i", 118, 1057, 11430, 2, 5},
    {"EZ4TTK", 118, 1080, 4318, 3, 3},     {"EZ4TTP", 80, 1040, 4064, 1, 4},
    {"EZ6200P", 80, 1680, 29971, 2, 6},    {"EZ6300P", 118, 1679, 13715, 2, 4},
    {"G530", 118, 1057, 7620, 2, 4},       {"GX4200i", 80, 1040, 65535, 2, 16},
    {"GX4300i", 118, 1057, 32000, 2, 12},  {"GX4600i", 236, 1056, 8000, 2, 8},
    {"HD820i", 80, 2160, 22000, 2, 6},     {"HD830i", 118, 2195, 10160, 2, 4},
    {"HD830i+", 118, 2195, 15000, 2, 4},   {"MX20", 80, 480, 11405, 2, 4},
    {"MX30", 80, 720, 7620, 2, 4},         {"RT200", 80, 540, 17270, 2, 5},
    {"RT230", 118, 569, 7620, 2, 4},       {"RT230i", 118, 569, 7620, 2, 5},
    {"RT700", 80, 1080, 17270, 2, 5},      {"RT730", 120, 1057, 7493, 2, 4},
    {"RT700i", 80, 1080, 17270, 2, 7},     {"RT730i", 120, 1057, 7493, 2, 5},
    {"RT700i+", 80, 1080, 65535, 2, 7},    {"RT730i+", 120, 1057, 32000, 2, 5},
    {"RT823i+", 80, 1080, 65535, 2, 7},    {"RT833i+", 120, 1057, 32000, 2, 5},
    {"RT863i+", 236, 1057, 8000, 2, 3},    {"RT860i", 236, 1056, 3810, 2, 3},
    {"ZX1200i", 80, 1080, 45720, 2, 10},   {"ZX1200i+", 80, 1080, 65535, 2, 10},
    {"ZX1200Xi", 80, 1040, 45720, 2, 14},  {"ZX1200Xi+", 80, 1040, 65535, 2, 14},
    {"ZX1300i", 120, 1057, 21590, 2, 7},   {"ZX1300i+", 120, 1057, 32000, 2, 7},
    {"ZX1300Xi", 120, 1057, 21230, 2, 10}, {"ZX1300Xi+", 120, 1057, 32000, 2, 10},
    {"ZX1600i", 236, 1056, 6600, 2, 4},    {"ZX1600i+", 236, 1056, 8000, 2, 4},
    {"ZX420", 80, 1080, 39990, 2, 6},      {"ZX420+", 80, 1080, 65535, 2, 6},
    {"ZX430", 118, 1057, 18590, 2, 4},     {"ZX430+", 118, 1057, 32000, 2, 4},
};
static_assert(std::size(kModels) == 62);

constexpr EzplFont kFonts[] = {
    {130, 'A', "A (6 pt.)", 6, 71},     {131, 'B', "B (8 pt.)", 8, 94},   {132, 'C', "C (10 pt.)", 10, 118},
    {133, 'D', "D (12 pt.)", 12, 142},  {134, 'E', "E (14 pt.)", 14, 165}, {135, 'F', "F (18 pt.)", 18, 212},
    {136, 'G', "G (24 pt.)", 24, 283},  {137, 'H', "H (30 pt.)", 30, 354}, {138, 'I', "I (16 x 26 dots)", 0, 260},
};

// Derived once with FreeType from a metric-compatible sans-serif face (scripts/derive_ezpl_widths.sh).
constexpr double kWidthFactors[256] = {
#include "PrinterDrivers/drvezpl/EzplWidths.inc"
};

bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

std::span<const EzplModel> EzplModels() { return kModels; }

const EzplModel* FindEzplModel(std::string_view word) {
  for (const EzplModel& m : kModels)
    if (SameWord(word, m.name)) return &m;
  return nullptr;
}

std::span<const EzplFont> EzplFonts() { return kFonts; }

const EzplFont* FindEzplFont(int number) {
  for (const EzplFont& f : kFonts)
    if (f.number == number) return &f;
  return nullptr;
}

double EzplWidthFactor(unsigned char character) { return kWidthFactors[character]; }
