#include "engine/label/barcode/BarTypes.h"

#include <iterator>

namespace bartypes {

namespace {

// The label's columns of each bar type, in the order of ORVANE_BAR_TYPES:
// X(name, menu text, barcode module family, text description property, default mask length,
// may carry an add-on).
// clang-format off
#define ORVANE_BAR_TYPE_COLUMNS(X)                                    \
  X(Codabar,         "Codabar",              0,  1,  0, false)        \
  X(Code39,          "Code 39",              1,  2,  0, false)        \
  X(Interleaved25,   "Interleaved 2/5",      2,  3,  0, false)        \
  X(Ean13,           "EAN 13",               3,  4, 13, true)         \
  X(Ean8,            "EAN 8",                4,  5,  8, true)         \
  X(Industrial25,    "Industrial 2/5",       5,  6,  0, false)        \
  X(Matrix25,        "Matrix 2/5",           6,  7,  0, false)        \
  X(Reserved,        "",                     0,  0,  0, false)        \
  X(Code128,         "Code 128",             7,  9,  0, false)        \
  X(UpcA,            "UPC-A",                8, 10, 12, true)         \
  X(UpcE,            "UPC-E",                9, 11,  7, true)         \
  X(AddOn2,          "Add-On-2",            10, 12,  2, false)        \
  X(AddOn5,          "Add-On-5",            11, 13,  5, false)        \
  X(Ean128,          "EAN 128",             12, 14,  0, false)        \
  X(Code93,          "Code 93",             13, 15,  0, false)        \
  X(Itf14,           "ITF (DUN14)",          2, 16, 14, false)        \
  X(Code32,          "Code 32 (Paraf)",     14, 17,  9, false)        \
  X(Msi,             "MSI",                 15, 18,  0, false)        \
  X(Code39Mod10,     "Code 39 Modulus 10",  16, 19,  0, false)        \
  X(Ms7,             "MS7",                 17, 20,  0, false)        \
  X(AiEan128,        "AI EAN-128",          12, 21,  0, false)        \
  X(DataBar,         "RSS",                121, 22, 16, false)        \
  X(Pharmacode,      "",                   122, 23,  0, false)        \
  X(IntelligentMail, "",                     0, 24,  0, false)        \
  X(TwoOfFive5Bar,   "2/5 5 Bar",           19, 25,  0, false)
// clang-format on

#define ORVANE_BAR_TYPE_JOIN(name, menu, fam, prop, length, mayCarry) \
  {.code = bartype::name,                                             \
   .letter = bartype::Find(bartype::name)->letter,                    \
   .menuText = menu,                                                  \
   .family = fam,                                                     \
   .property = prop,                                                  \
   .fixedLength = length,                                             \
   .mother = mayCarry},
constexpr BarType kTypes[] = {ORVANE_BAR_TYPE_COLUMNS(ORVANE_BAR_TYPE_JOIN)};
#undef ORVANE_BAR_TYPE_JOIN

constexpr bool SameOrderAsInterface() {
  if (std::size(kTypes) != std::size_t(bartype::kCount)) return false;
  for (std::size_t i = 0; i < std::size(kTypes); ++i)
    if (kTypes[i].code != bartype::kTypes[i].code) return false;
  return true;
}
static_assert(SameOrderAsInterface(), "one column row per bar type of the interface, in its order");

}  // namespace

std::span<const BarType> All() { return kTypes; }

const BarType* Find(int code) {
  if (code < kFirst || code > kLast) return nullptr;
  return &kTypes[code - kFirst];
}

}  // namespace bartypes
