// The bit encoder of EPC tag data: the parts of an EPC (header, filter, partition, two
// reference fields, serial) to the binary tag data of its scheme and back. Tag data is
// most significant bit first; every part is written with its most significant bit first
// and a character field puts its first character first. Pure functions over the scheme
// table.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "modules/drivertools/tagencoder/EpcSchemes.h"

// One field of an EPC as the user edits it.
struct EPC_FIELD {
  bool error = false;  // its text failed to encode
  int width = 0;       // bits; 0: the scheme has no such field
  bool chars8 = false;
  bool chars7 = false;
  bool decimal = false;
  bool oneDigitFewer = false;
  std::u16string text;
};

// The working record of one EPC.
struct EPC_FIELDSET {
  std::uint8_t header = 0;
  std::uint8_t filterWidth = 0;
  std::uint8_t filterValue = 0;
  std::uint8_t partitionWidth = 0;
  std::uint8_t partitionValue = 0;
  EPC_FIELD first, second, serial;
};

// Texts of a field are cut to this many code units, as the dialog's edits are.
constexpr std::size_t kEpcFieldTextMax = 999;

const EPC_SCHEME* EpcFindScheme(std::uint8_t header);
// The entry with that value; the first entry when the scheme has no partition bits or no
// entry matches.
const EPC_PARTITION* EpcFindPartition(const EPC_SCHEME& scheme, int value);
// The partition-width bits after the header and the filter; 0 without a partition.
int EpcReadPartition(const EPC_SCHEME& scheme, const std::uint8_t* data, std::size_t bytes);
// Clears the field set, then sets the widths and kinds of the scheme in that partition.
void EpcSetupFieldSet(const EPC_SCHEME& scheme, int partition, EPC_FIELDSET& set);
// Reads header, filter, partition and the fields into the set, which EpcSetupFieldSet made
// for the partition the data holds. The partition value becomes that of the entry used.
void EpcDecodeFields(const std::uint8_t* data, std::size_t bytes, EPC_FIELDSET& set, const EPC_SCHEME& scheme);
// Clears the buffer and encodes the set; true when no field failed (each field's error flag
// says which did). The buffer must hold the scheme's total bits.
bool EpcEncodeFields(EPC_FIELDSET& set, const EPC_SCHEME& scheme, std::uint8_t* buffer, std::size_t bytes);
// Writes one field's text at bitPos; the width on success, 0 on error.
int EpcEncodeText(std::u16string_view text, const EPC_FIELD& kind, std::uint8_t* buffer, std::size_t bytes,
                  int bitPos);
// The display text of the field's bits at bitPos.
std::u16string EpcFieldToText(const std::uint8_t* data, std::size_t bytes, int bitPos, const EPC_FIELD& kind);

// The largest value of a number field, and the digits it is shown with (1 for a maximum of 0).
std::uint64_t EpcFieldMaximum(const EPC_FIELD& kind);
int EpcDisplayWidth(const EPC_FIELD& kind);
// 10^n - 1, n being the digit count of 2^width - 1 less one (two with one digit fewer).
std::uint64_t EpcDecimalLimit(int width, bool oneDigitFewer);
// Characters of a character field, or 0 for a number.
int EpcCharacterCount(const EPC_FIELD& kind);

// Bits of the tag data; positions outside the buffer read as 0 and are not written.
std::uint64_t EpcReadBits(const std::uint8_t* data, std::size_t bytes, int bitPos, int width);
void EpcWriteBits(std::uint8_t* data, std::size_t bytes, int bitPos, std::uint64_t value, int width);
