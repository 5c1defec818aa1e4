// How a linear barcode field's content is made from a database or label-variable value,
// merged with its mask for display, and copied to other fields.
#pragma once
#include <string>
#include <string_view>

#include "engine/label/barcode/BarCheck.h"

struct tagINIFILE_SETUPDATA;

namespace barcontent {

// The mask's format characters (the set-up data's; the defaults when there is none).
struct FormatChars {
  char16_t acceptAll = u'_', alphanumeric = u'\\', upperCase = u'|', signedDigit = u'~', digit = u'^',
           currency = u'\u00A4';
  static FormatChars From(const tagINIFILE_SETUPDATA* setup);
  bool IsFormat(char16_t c) const;
};

// What the field is, for the value rules.
struct ValueRules {
  int barType = 0;
  int options = 0;
  int includeCheckDigit = 0;
  bool fieldHasMask = false;
};

// A database or label-variable value made ready for the content: carriage returns and line
// feeds removed; for Code 128 and EAN 128 each group separator (29) becomes FNC1 (170); an
// Interleaved 2/5 value of odd length gets a leading '0' when option bit 4 is set; a check
// place is appended where the field takes check digits but has no mask to hold one.
std::u16string PrepareSourceValue(std::u16string_view value, const ValueRules& rules, const barcheck::Context& context);

// The content merged along its mask for display: literals of the mask stand in their
// places, date escapes of the mask are expanded, format characters take the content's
// characters ('A' or '0' where it has ended). A mask of '*', '^' and '_' only (or none)
// leaves the content as it is. False, with the content unchanged, when the result would
// exceed `capacity` characters.
bool MergeSpecialFieldsWithData(std::u16string& content, std::u16string_view mask, const FormatChars& chars,
                                const barcheck::Context& context, std::size_t capacity = 300);

}  // namespace barcontent
