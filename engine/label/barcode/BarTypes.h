// The bar types of linear barcode fields: each once, with its letter, menu text, the
// barcode module's family, the property number of the text description and the length of
// its default data mask.
#pragma once
#include <span>
#include <string_view>

namespace bartypes {

constexpr int kFirst = 100;  // 'd'
constexpr int kLast = 124;   // '|'

enum : int {
  kCodabar = 100,
  kCode39 = 101,
  kInterleaved25 = 102,
  kEan13 = 103,
  kEan8 = 104,
  kIndustrial25 = 105,
  kMatrix25 = 106,
  kReserved = 107,
  kCode128 = 108,
  kUpcA = 109,
  kUpcE = 110,
  kAddOn2 = 111,
  kAddOn5 = 112,
  kEan128 = 113,
  kCode93 = 114,
  kItf14 = 115,
  kCode32 = 116,
  kMsi = 117,
  kCode39Mod10 = 118,
  kMs7 = 119,
  kAiEan128 = 120,
  kDataBar = 121,
  kPharmacode = 122,
  kIntelligentMail = 123,
  kTwoOfFive5Bar = 124,
};

struct BarType {
  int code;
  char letter;
  std::string_view menuText;  // empty where the type has no symbology or menu text of its own
  int family;                 // the barcode module's symbology argument
  int property;               // "BARCODETYPE" of the text description; 0: none
  int fixedLength;            // length of the default mask; 0: no mask
  bool mother;                // an add-on may be tied to a field of this type
};

std::span<const BarType> All();
// The entry of a bar type, or null.
const BarType* Find(int code);

// EAN 13, EAN 8, UPC-A and UPC-E: the types with fixed module widths and guard bars.
inline bool IsEanUpc(int code) { return code == kEan13 || code == kEan8 || code == kUpcA || code == kUpcE; }

// DataBar types kept in the low three option bits of a DataBar field.
constexpr int kDataBarTypeMask = 7;
constexpr int kDataBarExpanded = 5;
constexpr int kDataBarExpandedStacked = 6;

}  // namespace bartypes
