// What each mask character of the field edit control accepts and shows before input.
#pragma once
#include <string_view>

#include "modules/designer/fieldctl/FieldCtl.h"

namespace fieldctl {

enum FormatIndex { kAcceptAll, kAlphanumeric, kUpperCase, kSignedDigit, kDigit, kDate };

inline constexpr char16_t kMaskAny = u'*';
inline constexpr char16_t kMaskGs1 = u'\'';
inline constexpr char16_t kMaskBlue = u'\u00CF';
inline constexpr char16_t kMaskFixedStar = u'`';

struct MaskOptions {
  FormatChars formatChars = kDefaultFormatChars;
  bool upperAlnum = false;
  bool digitsOnly = false;
};

bool IsEditable(char16_t mask, const FormatChars& f);
// The mask character of an editable position, else 0: runs of equal classes are groups.
inline char16_t ClassOf(char16_t mask, const FormatChars& f) { return IsEditable(mask, f) ? mask : 0; }
char16_t Placeholder(char16_t mask, const MaskOptions& o);
// Whether the position takes the character; `c` becomes the character stored.
bool Accepts(char16_t mask, char16_t& c, const MaskOptions& o);
// Barcode command codes go only into positions that take any character.
bool AcceptsCommandCode(char16_t mask, const FormatChars& f);
// YYMMDD of a date group: a real date or day 00 (the century by plat::FullYear).
bool IsValidDate(std::u16string_view sixDigits);

}  // namespace fieldctl
