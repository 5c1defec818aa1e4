/*
 * Converts between the bits of an EPC tag and the texts of its fields, driven by the rows of the
 * scheme table. EpcSetupFieldSet must run first, since it gives the set the widths and kinds that
 * EpcDecodeFields and EpcEncodeFields rely on. The fields follow each other without gaps after the
 * header, filter and partition, so each start is the sum of the widths before it. No state is kept
 * between calls.
 */
#include "modules/drivertools/tagencoder/EpcCodec.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/text/Digits.h"

namespace {

void SetKind(EPC_FIELD& f, std::uint32_t descriptor) {
  f.width = int(descriptor & kEpcFieldWidthMask);
  f.chars8 = descriptor & kEpcField8Bit;
  f.chars7 = descriptor & kEpcField7Bit;
  f.decimal = descriptor & kEpcFieldDecimal;
  f.oneDigitFewer = descriptor & kEpcFieldOneDigitFewer;
}

int DigitCount(std::uint64_t v) {
  int n = 1;
  while (v >= 10) {
    v /= 10;
    ++n;
  }
  return n;
}

// Letters and digits, judged on the low 8 bits of the code.
bool IsAlnum7(char16_t c) {
  const unsigned b = c & 0xFF;
  return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

int FieldStart(const EPC_FIELDSET& set) { return 8 + set.filterWidth + set.partitionWidth; }

}  // namespace

// Bit 0 is the top bit of byte 0, and a field may cross bytes. With the bytes 0x02 0x80, position
// 6 and width 4 take the bits 1, 0, 1, 0 and give 10. A width above 64 would push the first bits
// out of the result.
std::uint64_t EpcReadBits(const std::uint8_t* data, std::size_t bytes, int bitPos, int width) {
  std::uint64_t v = 0;
  for (int i = 0; i < width; ++i) {
    const std::size_t bit = std::size_t(bitPos + i);
    const unsigned b = bit / 8 < bytes ? (data[bit / 8] >> (7 - bit % 8)) & 1u : 0u;
    v = (v << 1) | b;
  }
  return v;
}

// Zero bits are written too, so an old value in the range is replaced while the neighbouring bits
// stay. The width may not exceed 64, as the first shift is by width - 1.
void EpcWriteBits(std::uint8_t* data, std::size_t bytes, int bitPos, std::uint64_t value, int width) {
  for (int i = 0; i < width; ++i) {
    const std::size_t bit = std::size_t(bitPos + i);
    if (bit / 8 >= bytes) return;
    const unsigned b = unsigned(value >> (width - 1 - i)) & 1u;
    const auto mask = std::uint8_t(0x80u >> (bit % 8));
    data[bit / 8] = b ? std::uint8_t(data[bit / 8] | mask) : std::uint8_t(data[bit / 8] & ~mask);
  }
}

const EPC_SCHEME* EpcFindScheme(std::uint8_t header) {
  for (const EPC_SCHEME* s = kEpcSchemes; s->totalBits; ++s)
    if (s->header == header) return s;
  return nullptr;
}

const EPC_PARTITION* EpcFindPartition(const EPC_SCHEME& scheme, int value) {
  if (scheme.partitionBits)
    for (const EPC_PARTITION* p = scheme.partitions; p->value >= 0; ++p)
      if (p->value == value) return p;
  return scheme.partitions;
}

int EpcReadPartition(const EPC_SCHEME& scheme, const std::uint8_t* data, std::size_t bytes) {
  if (!scheme.partitionBits) return 0;
  return int(EpcReadBits(data, bytes, 8 + scheme.filterBits, scheme.partitionBits));
}

void EpcSetupFieldSet(const EPC_SCHEME& scheme, int partition, EPC_FIELDSET& set) {
  set = EPC_FIELDSET{};
  set.filterWidth = scheme.filterBits;
  set.partitionWidth = scheme.partitionBits;
  // A scheme without partition bits still needs one entry in its table: the first and second field
  // take their layout from it. The texts are left empty and the partition value 0, so a caller
  // that needs an old text has to save it before.
  const EPC_PARTITION* p = EpcFindPartition(scheme, partition);
  SetKind(set.first, p->first);
  SetKind(set.second, p->second);
  set.serial.width = int(scheme.serial & kEpcFieldWidthMask);
  set.serial.chars7 = scheme.serialChars != 0;
  set.serial.decimal = scheme.serial & kEpcFieldDecimal;
  set.serial.oneDigitFewer = scheme.serial & kEpcFieldOneDigitFewer;
}

// For 20 bits, 2^20 - 1 is 1048575 with seven digits, so n is 6 and the limit 999999, or 99999
// with one digit fewer. At 64 bits n is 19, and 10^19 still fits. At 3 bits the largest value has
// one digit, so n is 0 and the limit is 0.
std::uint64_t EpcDecimalLimit(int width, bool oneDigitFewer) {
  if (width <= 0) return 0;
  const std::uint64_t all = width >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << width) - 1;
  const int n = DigitCount(all) - (oneDigitFewer ? 2 : 1);
  std::uint64_t limit = 1;
  for (int i = 0; i < n; ++i) limit *= 10;
  return n <= 0 ? 0 : limit - 1;
}

std::uint64_t EpcFieldMaximum(const EPC_FIELD& kind) {
  if (kind.width <= 0) return 0;
  if (kind.decimal) return EpcDecimalLimit(kind.width, kind.oneDigitFewer);
  return kind.width >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << kind.width) - 1;
}

int EpcDisplayWidth(const EPC_FIELD& kind) { return DigitCount(EpcFieldMaximum(kind)); }

int EpcCharacterCount(const EPC_FIELD& kind) {
  if (kind.chars8) return (kind.width + 7) / 8;
  if (kind.chars7) return (kind.width + 6) / 7;
  return 0;
}

std::u16string EpcFieldToText(const std::uint8_t* data, std::size_t bytes, int bitPos, const EPC_FIELD& kind) {
  if (kind.width <= 0) return {};
  if (kind.chars8 || kind.chars7) {
    const int step = kind.chars8 ? 8 : 7;
    std::u16string text;
    for (int done = 0; done < kind.width; done += step) {
      const int n = std::min(step, kind.width - done);
      // A last character with fewer bits holds the top bits of its code. In a 20-bit field of
      // 8-bit characters the third has 4 bits: 0100 becomes 0x40.
      const auto c = char16_t(EpcReadBits(data, bytes, bitPos + done, n) << (step - n));
      const bool shown = kind.chars8 ? (c >= 32 && c <= 122) : IsAlnum7(c);
      text += shown ? c : u'0';
    }
    return text;
  }
  const std::uint64_t value = EpcReadBits(data, bytes, bitPos, std::min(kind.width, 64));
  std::string digits = std::to_string(value);
  // Leading zeros fill the text up to the digits of the maximum: 42 with a maximum of 999999
  // becomes "000042".
  const std::size_t width = std::size_t(EpcDisplayWidth(kind));
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  digits.resize(width);
  return std::u16string(digits.begin(), digits.end());
}

int EpcEncodeText(std::u16string_view text, const EPC_FIELD& kind, std::uint8_t* buffer, std::size_t bytes,
                  int bitPos) {
  if (text.empty()) return 0;
  if (kind.chars8 || kind.chars7) {
    const int step = kind.chars8 ? 8 : 7;
    const std::size_t count = std::size_t(EpcCharacterCount(kind));
    // A longer text would not fit the field; the dialog and the merge never pass one.
    if (text.size() > count) return 0;
    // Short texts are filled up on the right: "AB" in a field of four characters is encoded as
    // "AB00".
    std::u16string padded(text);
    padded.resize(count, u'0');
    for (std::size_t i = 0; i < count; ++i) {
      const char16_t c = padded[i];
      if (kind.chars7 && !IsAlnum7(c)) return 0;
      const int done = int(i) * step;
      const int n = std::min(step, kind.width - done);
      const unsigned code = kind.chars8 ? (c & 0xFFu) : (c & 0x7Fu);
      EpcWriteBits(buffer, bytes, bitPos + done, code >> (step - n), n);
    }
    return kind.width;
  }
  // With a maximum of 999999, the value 99999 followed by a 9 passes, since (999999 - 9) / 10 is
  // 99999; 100000 followed by a 0 is refused.
  const std::uint64_t maximum = EpcFieldMaximum(kind);
  std::uint64_t value = 0;
  for (char16_t c : text) {
    const int d = plat::DecDigitValue(c);
    if (d < 0) return 0;
    // Refused as soon as it passes the maximum, so the sum never wraps.
    if (std::uint64_t(d) > maximum || value > (maximum - std::uint64_t(d)) / 10) return 0;
    value = value * 10 + std::uint64_t(d);
  }
  EpcWriteBits(buffer, bytes, bitPos, value, kind.width);
  return kind.width;
}

void EpcDecodeFields(const std::uint8_t* data, std::size_t bytes, EPC_FIELDSET& set, const EPC_SCHEME& scheme) {
  set.header = bytes ? data[0] : 0;
  set.filterValue = std::uint8_t(EpcReadBits(data, bytes, 8, set.filterWidth));
  const int partition = int(EpcReadBits(data, bytes, 8 + set.filterWidth, set.partitionWidth));
  // A value the scheme lacks was read with the first entry's layout: say so in the set.
  set.partitionValue = std::uint8_t(EpcFindPartition(scheme, partition)->value);
  int pos = FieldStart(set);
  set.first.text = EpcFieldToText(data, bytes, pos, set.first);
  pos += set.first.width;
  set.second.text = EpcFieldToText(data, bytes, pos, set.second);
  pos += set.second.width;
  set.serial.text = set.serial.width ? EpcFieldToText(data, bytes, pos, set.serial) : std::u16string();
}

bool EpcEncodeFields(EPC_FIELDSET& set, const EPC_SCHEME& scheme, std::uint8_t* buffer, std::size_t bytes) {
  std::memset(buffer, 0, bytes);
  EpcWriteBits(buffer, bytes, 0, set.header, 8);
  if (set.filterWidth) EpcWriteBits(buffer, bytes, 8, set.filterValue, set.filterWidth);
  if (set.partitionWidth) EpcWriteBits(buffer, bytes, 8 + set.filterWidth, set.partitionValue, set.partitionWidth);
  int pos = FieldStart(set);
  set.first.error = EpcEncodeText(set.first.text, set.first, buffer, bytes, pos) == 0;
  // The position moves on even after an error, so one bad text does not shift the fields behind
  // it.
  pos += set.first.width;
  set.second.error = EpcEncodeText(set.second.text, set.second, buffer, bytes, pos) == 0;
  pos += set.second.width;
  // A field of width 0 would encode to 0, which reads as a failure, so a scheme without a serial
  // skips the call.
  set.serial.error = false;
  if (scheme.serial & kEpcFieldWidthMask)
    set.serial.error = EpcEncodeText(set.serial.text, set.serial, buffer, bytes, pos) == 0;
  return !set.first.error && !set.second.error && !set.serial.error;
}
