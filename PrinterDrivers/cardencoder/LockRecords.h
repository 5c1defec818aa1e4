// What the Ultralight and SKIDATA lock layouts take from a card job: the 96 lock-code digits
// and the lock records (AIDs 0770 and 2E07) of its MAD text.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PrinterDrivers/cardencoder/MadText.h"

namespace cardenc {

// 96 characters from position 24, "0" for those missing.
std::string LockCodeDigits(std::string_view lockCode);
// The MAD text of the card data in directory mode, 0670 read as 0970, at most 63 records.
std::optional<std::vector<MadSectorRecord>> ParseLockRecords(std::string_view cardData);
// The first blockCount blocks (32 digits each) of the (skip+1)-th record with the AID.
bool CopyRecordBlockPairs(const std::vector<MadSectorRecord>& records, int skip, int blockCount, std::uint16_t aid,
                          std::string* out);

}  // namespace cardenc
