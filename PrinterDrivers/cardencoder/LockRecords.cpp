#include "PrinterDrivers/cardencoder/LockRecords.h"

#include "PrinterDrivers/cardencoder/HexText.h"

namespace cardenc {

std::string LockCodeDigits(std::string_view lockCode) {
  std::string digits = lockCode.size() > 24 ? std::string(lockCode.substr(24, 96)) : std::string();
  digits.resize(96, '0');
  return digits;
}

std::optional<std::vector<MadSectorRecord>> ParseLockRecords(std::string_view cardData) {
  const auto place = FindMadText(cardData);
  if (!place) return std::nullopt;
  return ParseMadText(place->text, {.directoryMode = true, .timeLox = true, .maxRecords = kMaxLockPathRecords});
}

bool CopyRecordBlockPairs(const std::vector<MadSectorRecord>& records, int skip, int blockCount, std::uint16_t aid,
                          std::string* out) {
  out->clear();
  for (const auto& r : records) {
    if (r.aid != aid || skip-- > 0) continue;
    for (int b = 0; b < blockCount; ++b) {
      if (!IsHexOfLength(r.blocks[std::size_t(b)], 32)) return false;
      *out += r.blocks[std::size_t(b)];
    }
    return true;
  }
  return false;
}

}  // namespace cardenc
