#include "PrinterDrivers/cardencoder/CardEncoding.h"

#include <vector>

#include "PrinterDrivers/cardencoder/LockRecords.h"
#include "PrinterDrivers/cardencoder/MadEncoder.h"
#include "PrinterDrivers/cardencoder/Skidata.h"

namespace cardenc {

bool IsUltralightType(int t) { return t == 3 || t == 58 || t == 61; }
bool IsSkidataType(int t) { return t == 128 || t == 129; }

bool EncodeUltralightLockData(BlockTransport& t, std::string_view lockCode, std::string_view cardData) {
  const std::string lock = LockCodeDigits(lockCode);
  const auto records = ParseLockRecords(cardData);
  if (!records) return false;
  std::vector<std::string> pages(32);
  for (int p = 4; p < 16; ++p) pages[std::size_t(p)] = lock.substr(std::size_t(p - 4) * 8, 8);
  pages[16] = "47574344";
  std::string blocks;
  const auto fill = [&](int first, int count, std::size_t from) {
    for (int i = 0; i < count; ++i) pages[std::size_t(first + i)] = blocks.substr(from + std::size_t(i) * 8, 8);
  };
  if (CopyRecordBlockPairs(*records, 0, 2, 0x0770, &blocks)) fill(17, 6, 0);
  if (CopyRecordBlockPairs(*records, 2, 1, 0x0770, &blocks)) fill(23, 3, 0);
  if (CopyRecordBlockPairs(*records, 0, 2, 0x2E07, &blocks)) {
    fill(26, 5, 2);
    pages[31] = blocks.substr(42, 4) + blocks.substr(60, 4);
  }
  for (int p = 4; p < 32; ++p)
    if (!t.WriteBlockText(0, p, pages[std::size_t(p)])) return false;
  return true;
}

namespace {
std::string LockCodeNote(std::string_view lockCode) {
  return "lock code of " + std::to_string(lockCode.size() > 24 ? lockCode.size() - 24 : 0) + " characters";
}
}  // namespace

EncodeResult EncodeCardData(BlockTransport& t, const CardKeys& keys, const EncodeRequest& r, TransportTraits traits) {
  const int type = t.CardType();
  if (r.cardData.empty()) return {false, "Missing Lock Data!!"};
  if (IsUltralightType(type)) {
    if (!r.hasLockRecord) return {false, "Error: Missing lock data for UltraLight card\n"};
    if (EncodeUltralightLockData(t, r.lockCode, r.cardData)) return {true, {}};
    return {false, "Error: Could not encode UltraLight lock data: " + LockCodeNote(r.lockCode) + "\nEncode error: " +
                       t.TakeTransportError() + "\n"};
  }
  if (IsSkidataType(type)) {
    if (!r.hasLockRecord) return {false, "Error: Missing lock data for SKIDATA card\n"};
    int error = 0;
    if (EncodeSkidataCard(t, r.lockCode, r.cardData, r.endDate, &error)) return {true, {}};
    std::string why = t.TakeTransportError();
    if (why.empty() && error) why = "tag directory error " + std::to_string(error);
    return {false, "Error: Could not encode SKIDATA card\nEncode error: " + why + "\n"};
  }
  MadEncoder encoder(t, keys, traits);
  if (encoder.EncodeMadCard(r.cardData, r.timeLox, 1)) return {true, {}};
  return {false, "Error: Could not encode lock data: " + LockCodeNote(r.lockCode) + "\nEncode error: " +
                     encoder.TakeLastErrorText() + "\n"};
}

}  // namespace cardenc
