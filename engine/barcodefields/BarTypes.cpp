#include "engine/barcodefields/BarTypes.h"

namespace bartypes {

namespace {

constexpr BarType kTypes[] = {
    {.code = kCodabar, .letter = 'd', .menuText = "Codabar", .family = 0, .property = 1, .fixedLength = 0, .mother = false},
    {.code = kCode39, .letter = 'e', .menuText = "Code 39", .family = 1, .property = 2, .fixedLength = 0, .mother = false},
    {.code = kInterleaved25, .letter = 'f', .menuText = "Interleaved 2/5", .family = 2, .property = 3, .fixedLength = 0, .mother = false},
    {.code = kEan13, .letter = 'g', .menuText = "EAN 13", .family = 3, .property = 4, .fixedLength = 13, .mother = true},
    {.code = kEan8, .letter = 'h', .menuText = "EAN 8", .family = 4, .property = 5, .fixedLength = 8, .mother = true},
    {.code = kIndustrial25, .letter = 'i', .menuText = "Industrial 2/5", .family = 5, .property = 6, .fixedLength = 0, .mother = false},
    {.code = kMatrix25, .letter = 'j', .menuText = "Matrix 2/5", .family = 6, .property = 7, .fixedLength = 0, .mother = false},
    {.code = kReserved, .letter = 'k', .menuText = "", .family = 0, .property = 0, .fixedLength = 0, .mother = false},
    {.code = kCode128, .letter = 'l', .menuText = "Code 128", .family = 7, .property = 9, .fixedLength = 0, .mother = false},
    {.code = kUpcA, .letter = 'm', .menuText = "UPC-A", .family = 8, .property = 10, .fixedLength = 12, .mother = true},
    {.code = kUpcE, .letter = 'n', .menuText = "UPC-E", .family = 9, .property = 11, .fixedLength = 7, .mother = true},
    {.code = kAddOn2, .letter = 'o', .menuText = "Add-On-2", .family = 10, .property = 12, .fixedLength = 2, .mother = false},
    {.code = kAddOn5, .letter = 'p', .menuText = "Add-On-5", .family = 11, .property = 13, .fixedLength = 5, .mother = false},
    {.code = kEan128, .letter = 'q', .menuText = "EAN 128", .family = 12, .property = 14, .fixedLength = 0, .mother = false},
    {.code = kCode93, .letter = 'r', .menuText = "Code 93", .family = 13, .property = 15, .fixedLength = 0, .mother = false},
    {.code = kItf14, .letter = 's', .menuText = "ITF (DUN14)", .family = 2, .property = 16, .fixedLength = 14, .mother = false},
    {.code = kCode32, .letter = 't', .menuText = "Code 32 (Paraf)", .family = 14, .property = 17, .fixedLength = 9, .mother = false},
    {.code = kMsi, .letter = 'u', .menuText = "MSI", .family = 15, .property = 18, .fixedLength = 0, .mother = false},
    {.code = kCode39Mod10, .letter = 'v', .menuText = "Code 39 Modulus 10", .family = 16, .property = 19, .fixedLength = 0, .mother = false},
    {.code = kMs7, .letter = 'w', .menuText = "MS7", .family = 17, .property = 20, .fixedLength = 0, .mother = false},
    {.code = kAiEan128, .letter = 'x', .menuText = "AI EAN-128", .family = 12, .property = 21, .fixedLength = 0, .mother = false},
    {.code = kDataBar, .letter = 'y', .menuText = "RSS", .family = 121, .property = 22, .fixedLength = 16, .mother = false},
    {.code = kPharmacode, .letter = 'z', .menuText = "", .family = 122, .property = 23, .fixedLength = 0, .mother = false},
    {.code = kIntelligentMail, .letter = '{', .menuText = "", .family = 0, .property = 24, .fixedLength = 0, .mother = false},
    {.code = kTwoOfFive5Bar, .letter = '|', .menuText = "2/5 5 Bar", .family = 19, .property = 25, .fixedLength = 0, .mother = false},
};

}  // namespace

std::span<const BarType> All() { return kTypes; }

const BarType* Find(int code) {
  if (code < kFirst || code > kLast) return nullptr;
  return &kTypes[code - kFirst];
}

}  // namespace bartypes
