/*
 * Turns tag data into hex text and back, and replaces one marked field inside stored tag data. The
 * merge decodes the hex into bytes, splits them into fields by scheme and partition, changes one
 * text and encodes the set again. The caller's text is assigned last, so a refused merge leaves it
 * as it was.
 */
#include "modules/drivertools/tagencoder/EpcMerge.h"

#include <array>

#include "modules/drivertools/tagencoder/EpcCodec.h"
#include "platform/text/Digits.h"

void EpcReadHexTagData(std::string_view hex, std::uint8_t* data, std::size_t bytes) {
  for (std::size_t i = 0; i < bytes; ++i) {
    data[i] = 0;
    // Both digits must be present: "ABC" reads as AB and then 00.
    if (2 * i + 1 < hex.size()) plat::ParseHexByte(hex.data() + 2 * i, &data[i]);
  }
}

std::string EpcTagDataToHex(const std::uint8_t* data, int totalBits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (int i = 0; i < (totalBits + 7) / 8; ++i) {
    hex += kDigits[data[i] >> 4];
    hex += kDigits[data[i] & 15];
  }
  return hex;
}

// "000123" overwritten with "45" gives "000145"; "9876543" is first cut to "987654".
std::u16string EpcOverwriteEnd(std::u16string_view current, std::u16string_view given) {
  if (current.empty()) return std::u16string(given);
  const std::u16string_view cut = given.substr(0, current.size());
  return std::u16string(current.substr(0, current.size() - cut.size())) + std::u16string(cut);
}

int EpcMergeVariableText(std::string& hex, std::uint8_t flags, std::u16string_view text) {
  if (text.empty() || text.size() >= kEpcVariableTextLimit || !(flags & kEpcVariableAny)) return kEpcMergeRejected;
  std::array<std::uint8_t, kEpcMaxBytes + 1> data{};
  EpcReadHexTagData(hex, data.data(), kEpcMaxBytes);
  const EPC_SCHEME* scheme = EpcFindScheme(data[0]);
  if (!scheme) return kEpcMergeNotEncoded;
  EPC_FIELDSET set;
  EpcSetupFieldSet(*scheme, EpcReadPartition(*scheme, data.data(), kEpcMaxBytes), set);
  EpcDecodeFields(data.data(), kEpcMaxBytes, set, *scheme);
  // With several flags set, the first field wins over the second, and the second over the serial.
  EPC_FIELD& part = (flags & kEpcVariableFirst) ? set.first : (flags & kEpcVariableSecond) ? set.second : set.serial;
  part.text = EpcOverwriteEnd(part.text, text);
  if (!EpcEncodeFields(set, *scheme, data.data(), kEpcMaxBytes)) return kEpcMergeNotEncoded;
  hex = EpcTagDataToHex(data.data(), scheme->totalBits);
  return kEpcMergeDone;
}
