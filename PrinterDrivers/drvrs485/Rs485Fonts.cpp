#include "PrinterDrivers/drvrs485/Rs485Fonts.h"

namespace {
constexpr Rs485Font kFonts[] = {
    {100, "Standard", 8, 7, 0},  {101, "Micro", 8, 7, 1}, {102, "Big", 24, 21, 2},       {103, "Greek", 8, 7, 10},
    {104, "Vig", 18, 8, 11},     {105, "DUMMY", 0, 0, 0}, {106, "V: Standard", 0, 0, 0}, {130, "H10", 16, 16, 3},
    {131, "H13", 28, 18, 4},     {132, "H12", 12, 12, 5}, {133, "H1A", 8, 8, 6},         {134, "H11", 14, 9, 7},
    {135, "TEXTILE", 40, 56, 9},
};
}  // namespace

const Rs485Font* Rs485FontOf(int number) {
  for (const Rs485Font& f : kFonts)
    if (f.number == number) return &f;
  return nullptr;
}
