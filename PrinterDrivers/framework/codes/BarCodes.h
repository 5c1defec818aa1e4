// The bar types of linear barcode fields as the driver interface numbers them (the type
// word of a barcode call, sub-codes 42, 80, 99 and the menu of sub-code 11), each named
// once with the traits the drivers choose by. The label's barcode model adds its menu,
// symbology and property columns on top of this list (engine/label/barcode/BarTypes.cpp).
#pragma once

// Every bar type in code order: X(name, code, letter, shape). The letter is the type's
// character in label files; the shape groups the types that share a symbol structure.
// clang-format off
#define ORVANE_BAR_TYPES(X)                          \
  X(Codabar,         100, 'd', Plain)                \
  X(Code39,          101, 'e', Plain)                \
  X(Interleaved25,   102, 'f', Plain)                \
  X(Ean13,           103, 'g', EanUpc)               \
  X(Ean8,            104, 'h', EanUpc)               \
  X(Industrial25,    105, 'i', Plain)                \
  X(Matrix25,        106, 'j', Plain)                \
  X(Reserved,        107, 'k', Plain)                \
  X(Code128,         108, 'l', Plain)                \
  X(UpcA,            109, 'm', EanUpc)               \
  X(UpcE,            110, 'n', EanUpc)               \
  X(AddOn2,          111, 'o', AddOn)                \
  X(AddOn5,          112, 'p', AddOn)                \
  X(Ean128,          113, 'q', Plain)                \
  X(Code93,          114, 'r', Plain)                \
  X(Itf14,           115, 's', Plain)                \
  X(Code32,          116, 't', Plain)                \
  X(Msi,             117, 'u', Plain)                \
  X(Code39Mod10,     118, 'v', Plain)                \
  X(Ms7,             119, 'w', Plain)                \
  X(AiEan128,        120, 'x', Plain)                \
  X(DataBar,         121, 'y', Plain)                \
  X(Pharmacode,      122, 'z', Plain)                \
  X(IntelligentMail, 123, '{', Plain)                \
  X(TwoOfFive5Bar,   124, '|', Plain)
// clang-format on

namespace bartype {

#define ORVANE_BAR_TYPE_NAME(name, code, ...) name = code,
enum Code : int { ORVANE_BAR_TYPES(ORVANE_BAR_TYPE_NAME) };
#undef ORVANE_BAR_TYPE_NAME

enum class Shape : unsigned char {
  Plain,
  EanUpc,  // fixed module widths and guard bars: EAN 13, EAN 8, UPC-A, UPC-E
  AddOn,   // the two- and five-digit supplements printed beside an EAN or UPC symbol
};

struct Info {
  Code code;
  char letter;
  Shape shape;
};

#define ORVANE_BAR_TYPE_ROW(name, code, letter, shape) {name, letter, Shape::shape},
inline constexpr Info kTypes[] = {ORVANE_BAR_TYPES(ORVANE_BAR_TYPE_ROW)};
#undef ORVANE_BAR_TYPE_ROW

inline constexpr Code kFirst = kTypes[0].code;
inline constexpr Code kLast = kTypes[sizeof(kTypes) / sizeof(kTypes[0]) - 1].code;
inline constexpr int kCount = kLast - kFirst + 1;

constexpr bool Contiguous() {
  for (int i = 0; i < kCount; ++i)
    if (kTypes[i].code != kFirst + i) return false;
  return true;
}
static_assert(sizeof(kTypes) / sizeof(kTypes[0]) == kCount && Contiguous(), "one row per code, in code order");

// Null for a number that is no bar type.
constexpr const Info* Find(int code) { return code < kFirst || code > kLast ? nullptr : &kTypes[code - kFirst]; }

constexpr bool IsEanUpc(int code) {
  const Info* t = Find(code);
  return t && t->shape == Shape::EanUpc;
}
constexpr bool IsAddOn(int code) {
  const Info* t = Find(code);
  return t && t->shape == Shape::AddOn;
}

}  // namespace bartype
