// The bar types of linear barcode fields: the driver interface's list (codes/BarCodes.h) with
// the label's columns on top: menu text, the barcode module's family, the property number of
// the text description and the length of its default data mask.
#pragma once
#include <span>
#include <string_view>

#include "PrinterDrivers/framework/codes/BarCodes.h"

namespace bartypes {

constexpr int kFirst = bartype::kFirst;  // 'd'
constexpr int kLast = bartype::kLast;    // '|'

#define ORVANE_BAR_TYPE_CONSTANT(name, ...) k##name = bartype::name,
enum : int { ORVANE_BAR_TYPES(ORVANE_BAR_TYPE_CONSTANT) };
#undef ORVANE_BAR_TYPE_CONSTANT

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
constexpr bool IsEanUpc(int code) { return bartype::IsEanUpc(code); }

// DataBar types kept in the low three option bits of a DataBar field.
constexpr int kDataBarTypeMask = 7;
constexpr int kDataBarExpanded = 5;
constexpr int kDataBarExpandedStacked = 6;

}  // namespace bartypes
