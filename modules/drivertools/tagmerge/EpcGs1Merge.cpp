/*
 * Merges variable data into stored SGTIN-96 or SSCC-96 tag data. The stored hex is checked and
 * taken apart first, then the variable text is trimmed and passed to the merge for its scheme.
 * Text starting with a bracket is read as element strings, whose key must carry the stored company
 * prefix; other text is taken as a bare serial. The result is built anew from the stored header,
 * filter, partition and prefix, so just the reference and the serial can change. A refusal travels
 * back as a MergeResult with an error and a reason.
 */
#include "modules/drivertools/tagmerge/EpcGs1Merge.h"

#include <array>
#include <cctype>
#include <optional>
#include <vector>

#include "modules/drivertools/tagencoder/EpcCodec.h"
#include "modules/drivertools/tagencoder/EpcMerge.h"

namespace tagmerge {
namespace {

constexpr std::uint8_t kSgtin96 = 0x30;
constexpr std::uint8_t kSscc96 = 0x31;
constexpr int kHeaderBits = 8, kFilterBits = 3, kPartitionBits = 3;
// 8 + 3 + 3 = 14: the company prefix starts at bit 14 in both schemes.
constexpr int kFieldsAt = kHeaderBits + kFilterBits + kPartitionBits;
constexpr int kSgtinSerialBits = 38;
constexpr std::size_t kVariableLimit = 1000;

// The stored tag data taken apart by ReadStored. The prefix is kept as text because its leading
// zeros count when it is compared with the digits of a key.
struct Stored {
  const EPC_SCHEME* scheme = nullptr;
  std::array<std::uint8_t, kEpcMaxBytes + 1> data{};
  int filter = 0, partition = 0;
  int prefixBits = 0, referenceBits = 0, prefixDigits = 0;
  std::string prefix;  // the company prefix, its digits as the partition counts them
};

MergeResult Refuse(MergeError e, std::string reason) {
  MergeResult r;
  r.error = e;
  r.reason = std::move(reason);
  return r;
}

// An empty text is not digits, so an element without a value, such as "(00)", is refused by the
// callers' digit check.
bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// 614141 at 7 digits gives "0614141"; a value with more digits than asked for is returned uncut.
std::string Padded(std::uint64_t value, int digits) {
  std::string s = std::to_string(value);
  return s.size() < std::size_t(digits) ? std::string(std::size_t(digits) - s.size(), '0') + s : s;
}

// Expects digits only and does not watch for overflow, so callers bound the length first; up to 19
// digits fit.
std::uint64_t Number(std::string_view digits) {
  std::uint64_t v = 0;
  for (char c : digits) v = v * 10 + std::uint64_t(c - '0');
  return v;
}

std::optional<Stored> ReadStored(std::string_view hex, MergeResult* refused) {
  while (!hex.empty() && std::isspace(static_cast<unsigned char>(hex.front()))) hex.remove_prefix(1);
  while (!hex.empty() && std::isspace(static_cast<unsigned char>(hex.back()))) hex.remove_suffix(1);
  Stored s;
  // 24 digits are 96 bits, the shortest scheme, and 52 digits the longest.
  if (hex.size() < 24 || hex.size() % 2 || hex.size() > 2 * kEpcMaxBytes) {
    *refused = Refuse(MergeError::kNotEpc, "the stored tag data is not an EPC of 96 bits or more");
    return std::nullopt;
  }
  // Needed before the conversion, because EpcReadHexTagData turns a bad pair into 0 without a
  // sign.
  for (char c : hex)
    if (!std::isxdigit(static_cast<unsigned char>(c))) {
      *refused = Refuse(MergeError::kNotEpc, "the stored tag data is not hexadecimal");
      return std::nullopt;
    }
  EpcReadHexTagData(hex, s.data.data(), kEpcMaxBytes);
  if (s.data[0] != kSgtin96 && s.data[0] != kSscc96) {
    *refused = Refuse(MergeError::kScheme, "the stored EPC's scheme is neither SGTIN-96 nor SSCC-96");
    return std::nullopt;
  }
  s.scheme = EpcFindScheme(s.data[0]);
  if (!s.scheme || hex.size() != std::size_t(s.scheme->totalBits / 4)) {
    *refused = Refuse(MergeError::kNotEpc, "the stored tag data is not as long as its scheme");
    return std::nullopt;
  }
  s.filter = int(EpcReadBits(s.data.data(), kEpcMaxBytes, kHeaderBits, kFilterBits));
  s.partition = EpcReadPartition(*s.scheme, s.data.data(), kEpcMaxBytes);
  // The 3-bit field can hold 7, but the partition lists end at 6. This must come before the
  // lookup, whose result is used without a null check.
  if (s.partition > 6) {
    *refused = Refuse(MergeError::kNotEpc, "the stored partition value is 7, which no company prefix has");
    return std::nullopt;
  }
  const EPC_PARTITION* p = EpcFindPartition(*s.scheme, s.partition);
  // The mask drops the kind bits and leaves the width.
  s.prefixBits = p->first & kEpcFieldWidthMask;
  s.referenceBits = p->second & kEpcFieldWidthMask;
  // Partition 0 has a 12-digit prefix and partition 6 a 6-digit one.
  s.prefixDigits = 12 - s.partition;
  s.prefix = Padded(EpcReadBits(s.data.data(), kEpcMaxBytes, kFieldsAt, s.prefixBits), s.prefixDigits);
  return s;
}

// Element strings in their bracketed form, "(01)...(21)...": the values by their AI.
std::optional<std::vector<std::pair<std::string, std::string>>> Elements(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> out;
  while (!text.empty()) {
    if (text.front() != '(') return std::nullopt;
    const std::size_t close = text.find(')');
    // The bracket closes at index 3 to 5, which means an identifier of 2 to 4 digits.
    if (close == std::string_view::npos || close < 3 || close > 5) return std::nullopt;
    const std::string ai(text.substr(1, close - 1));
    if (!AllDigits(ai)) return std::nullopt;
    text.remove_prefix(close + 1);
    // A value runs to the next opening bracket or the end, so it cannot contain "(" itself. An
    // empty value is passed on for the caller to refuse.
    const std::size_t next = text.find('(');
    out.emplace_back(ai, std::string(text.substr(0, next)));
    text.remove_prefix(next == std::string_view::npos ? text.size() : next);
  }
  return out;
}

// A serial for SGTIN-96: digits without a leading zero, within 38 bits.
std::optional<MergeResult> CheckSgtinSerial(const std::string& serial) {
  if (!AllDigits(serial)) return Refuse(MergeError::kNotDigits, "the serial \"" + serial + "\" is not digits");
  // The serial is stored as a number, so "007" would read back as 7; a single "0" is allowed.
  if (serial.size() > 1 && serial[0] == '0')
    return Refuse(MergeError::kLeadingZero, "SGTIN-96 cannot keep the leading zero of the serial " + serial);
  // The limit is 274877906943, which has 12 digits. Testing the length first keeps Number from
  // overflowing on long input.
  if (serial.size() > 12 || Number(serial) > (std::uint64_t(1) << kSgtinSerialBits) - 1)
    return Refuse(MergeError::kSerialTooLarge, "the serial " + serial + " is beyond the 38 bits of SGTIN-96");
  return std::nullopt;
}

// A GTIN-14 or SSCC-18 of the stored company prefix with its check digit.
std::optional<MergeResult> CheckKey(const std::string& key, std::size_t length, const Stored& s, const char* what) {
  if (!AllDigits(key) || key.size() != length)
    return Refuse(MergeError::kNotDigits, std::string("the ") + what + " is not " + std::to_string(length) + " digits");
  // The length test above guarantees that the last digit and the prefix positions exist.
  if (Gs1CheckDigit(key.substr(0, length - 1)) != key.back() - '0')
    return Refuse(MergeError::kCheckDigit, std::string("the check digit of the ") + what + " " + key + " is wrong");
  // The comparison starts at index 1, past the indicator or extension digit: in 80614141123458 a
  // 7-digit prefix is read as 0614141.
  if (key.compare(1, std::size_t(s.prefixDigits), s.prefix) != 0)
    return Refuse(MergeError::kCompanyPrefix, std::string("the ") + what + " " + key +
                                                  " does not carry the stored company prefix " + s.prefix +
                                                  " of partition " + std::to_string(s.partition));
  return std::nullopt;
}

// Writes the fields into a zeroed buffer. For SGTIN-96 in partition 5 the prefix is at bit 14 (24
// bits), the reference at 38 (20 bits) and the serial at 58 (38 bits). Without a serial, as for
// SSCC-96, the bits after the reference stay 0.
MergeResult Encode(Stored& s, std::uint64_t reference, std::optional<std::uint64_t> serial) {
  std::array<std::uint8_t, kEpcMaxBytes + 1> out{};
  const std::size_t n = kEpcMaxBytes;
  EpcWriteBits(out.data(), n, 0, s.data[0], kHeaderBits);
  EpcWriteBits(out.data(), n, kHeaderBits, std::uint64_t(s.filter), kFilterBits);
  EpcWriteBits(out.data(), n, kHeaderBits + kFilterBits, std::uint64_t(s.partition), kPartitionBits);
  EpcWriteBits(out.data(), n, kFieldsAt, Number(s.prefix), s.prefixBits);
  EpcWriteBits(out.data(), n, kFieldsAt + s.prefixBits, reference, s.referenceBits);
  if (serial) EpcWriteBits(out.data(), n, kFieldsAt + s.prefixBits + s.referenceBits, *serial, kSgtinSerialBits);
  MergeResult r;
  r.hex = EpcTagDataToHex(out.data(), s.scheme->totalBits);
  return r;
}

MergeResult MergeSgtin(Stored& s, std::string_view text) {
  // Prefix and reference share 13 digits. With the prefix 0614141 six remain, and the GTIN
  // 80614141123458 gives the reference 812345: indicator 8, then 12345, without the check digit.
  const int referenceDigits = 13 - s.prefixDigits;
  // A bare serial keeps this stored reference; an element string replaces it below.
  std::uint64_t reference = EpcReadBits(s.data.data(), kEpcMaxBytes, kFieldsAt + s.prefixBits, s.referenceBits);
  std::string serial;
  if (text.front() == '(') {
    const auto elements = Elements(text);
    if (!elements) return Refuse(MergeError::kElementString, "the element string is not well formed");
    std::optional<std::string> gtin;
    // The two elements may come in either order; a second (01) or any other identifier is refused.
    for (const auto& [ai, value] : *elements) {
      if (ai == "01" && !gtin) gtin = value;
      else if (ai == "21" && serial.empty()) serial = value;
      else return Refuse(MergeError::kElementString, "SGTIN-96 takes (01) with (21), not (" + ai + ")");
    }
    if (!gtin || serial.empty()) return Refuse(MergeError::kElementString, "SGTIN-96 takes (01) with (21)");
    if (auto refused = CheckKey(*gtin, 14, s, "GTIN")) return *refused;
    // the item reference is the indicator digit followed by the digits after the prefix
    reference = Number(gtin->substr(0, 1) + gtin->substr(1 + std::size_t(s.prefixDigits),
                                                           std::size_t(referenceDigits - 1)));
  } else {
    serial = std::string(text);
  }
  if (auto refused = CheckSgtinSerial(serial)) return *refused;
  return Encode(s, reference, Number(serial));
}

MergeResult MergeSscc(Stored& s, std::string_view text) {
  // Prefix and reference share 17 digits, extension digit included: a 7-digit prefix leaves 10.
  const int referenceDigits = 17 - s.prefixDigits;
  std::string reference;
  if (text.front() == '(') {
    const auto elements = Elements(text);
    if (!elements || elements->size() != 1 || (*elements)[0].first != "00")
      return Refuse(MergeError::kElementString, "SSCC-96 takes (00) alone");
    const std::string& sscc = (*elements)[0].second;
    if (auto refused = CheckKey(sscc, 18, s, "SSCC")) return *refused;
    reference = sscc.substr(0, 1) + sscc.substr(1 + std::size_t(s.prefixDigits), std::size_t(referenceDigits - 1));
  } else {
    // a serial alone is the serial reference, extension digit first
    reference = std::string(text);
    if (!AllDigits(reference)) return Refuse(MergeError::kNotDigits, "the serial \"" + reference + "\" is not digits");
    // A shorter reference is accepted, and leading zeros do no harm: the partition fixes the digit
    // count, so "42" and "0000000042" encode alike.
    if (reference.size() > std::size_t(referenceDigits))
      return Refuse(MergeError::kSerialTooLarge, "the serial reference " + reference + " is longer than the " +
                                                     std::to_string(referenceDigits) + " digits of partition " +
                                                     std::to_string(s.partition));
  }
  return Encode(s, Number(reference), std::nullopt);
}

}  // namespace

// Weights run 3, 1, 3, 1 from the right, over digits given without their check digit. For
// 8061414112345 the sum is 102, so the result is 8; the outer remainder turns 10 into 0 when the
// sum ends in 0.
int Gs1CheckDigit(std::string_view digits) {
  int sum = 0;
  int weight = 3;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it, weight = 4 - weight) sum += (*it - '0') * weight;
  return (10 - sum % 10) % 10;
}

MergeResult MergeVariableData(std::string_view storedHex, std::u16string_view variable) {
  MergeResult refused;
  std::optional<Stored> stored = ReadStored(storedHex, &refused);
  if (!stored) return refused;
  // Longer data is cut here rather than refused, so characters past the first 1000 are not looked
  // at.
  if (variable.size() > kVariableLimit) variable = variable.substr(0, kVariableLimit);
  std::string text;
  for (char16_t c : variable) {
    // Tested before narrowing, so the cast to char keeps the value.
    if (c >= 0x80) return Refuse(MergeError::kNotDigits, "the variable data holds a character beyond ASCII");
    text += char(c);
  }
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.erase(text.begin());
  // Both merges read text.front() and rely on this check.
  if (text.empty()) return Refuse(MergeError::kEmpty, "no variable data");
  // ReadStored lets just two headers through, so what is not SGTIN-96 here is SSCC-96.
  return stored->data[0] == kSgtin96 ? MergeSgtin(*stored, text) : MergeSscc(*stored, text);
}

}  // namespace tagmerge
