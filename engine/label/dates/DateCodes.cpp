#include "engine/label/dates/DateCodes.h"

namespace datecodes {

namespace {

using O = Offset;
constexpr Code kCodes[] = {
    {.text = u"YYYY", .type = kYYYY, .anyCase = false, .offset = O::Years, .argument = false, .parameters = 0},
    // Whole names written with three letters: without these, "nNN!" would read as NNN and a
    // literal "!", and never give the whole name that its case asks for.
    {.text = u"NNN!", .type = kNNfull, .anyCase = true, .offset = O::Months, .argument = true, .parameters = 0},
    {.text = u"AAA!", .type = kAAfull, .anyCase = true, .offset = O::Days, .argument = true, .parameters = 0},
    {.text = u"NNN", .type = kNNN, .anyCase = true, .offset = O::Months, .argument = true, .parameters = 0},
    {.text = u"AAA", .type = kAAA, .anyCase = true, .offset = O::Days, .argument = true, .parameters = 0},
    {.text = u"NN!", .type = kNNfull, .anyCase = true, .offset = O::Months, .argument = true, .parameters = 0},
    {.text = u"AA!", .type = kAAfull, .anyCase = true, .offset = O::Days, .argument = true, .parameters = 0},
    {.text = u"JJJ", .type = kJJJ, .anyCase = false, .offset = O::Days, .argument = false, .parameters = 0},
    {.text = u"jjj", .type = kjjj, .anyCase = false, .offset = O::Days, .argument = false, .parameters = 0},
    {.text = u"ZZZ", .type = kZZZ, .anyCase = false, .offset = O::Value, .argument = false, .parameters = 0},
    {.text = u"zzz", .type = kzzz, .anyCase = false, .offset = O::Value, .argument = false, .parameters = 0},
    {.text = u"DD", .type = kDD, .anyCase = false, .offset = O::Days, .argument = false, .parameters = 0},
    {.text = u"MM", .type = kMM, .anyCase = false, .offset = O::Months, .argument = false, .parameters = 0},
    {.text = u"YY", .type = kYY, .anyCase = false, .offset = O::Years, .argument = false, .parameters = 0},
    {.text = u"hh", .type = khh, .anyCase = false, .offset = O::Hours, .argument = false, .parameters = 0},
    {.text = u"mm", .type = kmm, .anyCase = false, .offset = O::None, .argument = false, .parameters = 0},
    {.text = u"ss", .type = kss, .anyCase = false, .offset = O::None, .argument = false, .parameters = 0},
    {.text = u"AA", .type = kAA, .anyCase = true, .offset = O::Days, .argument = true, .parameters = 0},
    {.text = u"WW", .type = kWW, .anyCase = false, .offset = O::Weeks, .argument = false, .parameters = 0},
    {.text = u"NN", .type = kNN, .anyCase = true, .offset = O::Months, .argument = true, .parameters = 0},
    {.text = u"JJ", .type = kJJ, .anyCase = false, .offset = O::Days, .argument = false, .parameters = 0},
    {.text = u"jj", .type = kjj, .anyCase = false, .offset = O::Days, .argument = false, .parameters = 0},
    {.text = u"ZZ", .type = kZZ, .anyCase = false, .offset = O::Value, .argument = false, .parameters = 0},
    {.text = u"zz", .type = kzz, .anyCase = false, .offset = O::Value, .argument = false, .parameters = 0},
    {.text = u"RD", .type = kRD, .anyCase = false, .offset = O::None, .argument = false, .parameters = 5},
    {.text = u"RW", .type = kRW, .anyCase = false, .offset = O::None, .argument = false, .parameters = 6},
    {.text = u"RM", .type = kRM, .anyCase = false, .offset = O::None, .argument = false, .parameters = 7},
    {.text = u"U", .type = kU, .anyCase = true, .offset = O::Days, .argument = true, .parameters = 0},
    {.text = u"C", .type = kC, .anyCase = false, .offset = O::Days, .argument = false, .parameters = 0},
    {.text = u"Y", .type = kY, .anyCase = false, .offset = O::Years, .argument = false, .parameters = 0},
    {.text = u"S", .type = kS, .anyCase = false, .offset = O::None, .argument = false, .parameters = 0},
    {.text = u"D", .type = kD, .anyCase = false, .offset = O::Days, .argument = false, .parameters = 0},
    {.text = u"W", .type = kW, .anyCase = false, .offset = O::Weeks, .argument = false, .parameters = 0},
    {.text = u"M", .type = kM, .anyCase = false, .offset = O::Months, .argument = false, .parameters = 0},
    {.text = u"J", .type = kJ, .anyCase = false, .offset = O::Days, .argument = false, .parameters = 0},
    {.text = u"j", .type = kj, .anyCase = false, .offset = O::Days, .argument = false, .parameters = 0},
    {.text = u"Z", .type = kZ, .anyCase = false, .offset = O::Value, .argument = false, .parameters = 0},
    {.text = u"z", .type = kz, .anyCase = false, .offset = O::Value, .argument = false, .parameters = 0},
};

}  // namespace

std::span<const Code> Table() { return kCodes; }

}  // namespace datecodes
