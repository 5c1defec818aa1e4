// The data rules that every linear barcode field of a label shares: default masks and fixed
// lengths of the bar types, the "mother" field of an add-on, GS1 application identifiers in
// GS1-128 data and their check digits, and Base64 for binary results of remote clients.
#pragma once
#include <cstddef>
#include <string>

#include "engine/label/model/LabelMembers.h"

class CBarUtils : public CLabelMember {
 public:
  using CLabelMember::CLabelMember;

  // The default mask ('^' for each digit) of the bar type; empty for types without one.
  // DataBar has one unless its type (the option flags' low three bits) is an Expanded one.
  static std::u16string GetBarFormatString(int barType, int optionFlags);
  // The mask's length, or the data's when the type has no mask.
  static int GetFixedBarcodeLength(int barType, const char16_t* data, int optionFlags);

  // The list index of the first field in use that is a barcode or counter barcode field of
  // an EAN 13, EAN 8, UPC-A or UPC-E type with exactly that name; -1 when none.
  int LookForMotherAddonField(const char16_t* fieldName) const;

  // The first AI field of the data whose first two characters equal the AI text's; null
  // when none. The wide form answers the same character of the wide data.
  static const char* SearchForEanAi(const char* data, const char* aiText);
  static const char16_t* wSearchForEanAi(const char16_t* data, const char16_t* aiText);
  // Data length of the AI whose text is exactly this in the barcode module's table; 0 when
  // the table lacks it.
  static int GetAiDataLength(const char16_t* aiText);
  // Corrects the check digits of AIs 00, 01 and 02 in place; `capacity` is the buffer's
  // size in characters. 0 without any change when an AI is followed by fewer characters
  // than its data length or the buffer is smaller than the data.
  static int FixupEanAiCheckDigits(char16_t* data, int capacity);
  // Copies without '(' and ')'; destination and source may be the same buffer.
  static void StripAIfromData(char16_t* destination, const char16_t* source);
  static void StripAIfromDataA(char* destination, const char* source);

  // Base64 (RFC 4648, standard alphabet, no line breaks), zero-terminated. 0 without
  // writing when the output holds fewer than 4 * ceil(count / 3) + 1 bytes.
  static int Base64Encode(const unsigned char* bytes, std::size_t count, char* output, std::size_t outputSize);
};
