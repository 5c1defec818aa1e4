#include "PrinterDrivers/cardencoder/MadEncoder.h"

#include <utility>

#include "PrinterDrivers/cardencoder/HexText.h"

namespace cardenc {

namespace {
constexpr std::uint16_t kLockAid = 0x0970;
std::string Numbered(const char* text, int n) { return text + std::to_string(n); }
}  // namespace

std::string_view TrailerAccessBytes(std::uint16_t aid) {
  return aid == 0x0670 || aid == 0x0970 || aid == 0x2E07 ? "787788C1" : "FF078069";
}

bool MadEncoder::Fail(std::string message) {
  lastError_ = std::move(message);
  return false;
}

std::string MadEncoder::TakeLastErrorText() {
  if (!lastError_.empty()) return std::exchange(lastError_, {});
  return t_.TakeTransportError();
}

bool MadEncoder::EncodeMadCard(std::string_view cardData, bool timeLox, int keySet) {
  const auto place = FindMadText(cardData);
  if (!place) return false;
  DirectorySize size = place->marker == MadMarker::Mad && t_.CardType() != 2 ? DirectorySize::K1 : DirectorySize::K4;
  if (traits_.sizeFromCardType) size = t_.CardType() == 2 ? DirectorySize::K4 : DirectorySize::K1;
  auto records = ParseMadText(place->text, {.directoryMode = true, .timeLox = timeLox});
  if (!records) return false;
  return WriteMadSectors(size, true, *records, false, keySet);
}

bool MadEncoder::ReadDirectoryBlocks(int sector, int firstBlock, int count, const char* const* messages,
                                     std::string* out) {
  out->clear();
  for (int b = 0; b < count; ++b) {
    std::string block;
    if (!t_.ReadBlockText(sector, firstBlock + b, &block) || !IsHexOfLength(block, 32)) return Fail(messages[b]);
    *out += block;
  }
  return true;
}

bool MadEncoder::ReadDirectory(DirectorySize size, bool allowEmptyCard, MadDirectory* dir) {
  static const char* const kFirst[] = {"Could not read Mad Index block 1", "Could not read Mad Index block 2"};
  static const char* const kSecond[] = {"Could not read Mad Index block 16-1", "Could not read Mad Index block 16-2",
                                        "Could not read Mad Index block 16-3"};
  dir->size = size;
  if (!t_.SetSectorKey(KeyKind::A, keys_.directoryKeyA, 0)) {
    if (!allowEmptyCard) return Fail("Mad index sector not present");
    if (!MakeEmptyMadCard(size, 1)) return Fail("Could not make empty card");
    t_.SetSectorKey(KeyKind::A, keys_.directoryKeyA, 0);
  }
  if (!ReadDirectoryBlocks(0, 1, 2, kFirst, &dir->first)) {
    if (!traits_.formatUnreadableDirectory) return false;
    if (!MakeEmptyMadCard(size, 1)) return Fail("Could not make empty card");
    // the formatting left the transport key loaded: the directory is read with its own key
    t_.SetSectorKey(KeyKind::A, keys_.directoryKeyA, 0);
    if (!ReadDirectoryBlocks(0, 1, 2, kFirst, &dir->first)) return false;
    lastError_.clear();
  }
  if (!CheckMadCrc(dir->first)) return Fail("Bad index sector Checksum on card");
  if (size == DirectorySize::K4) {
    t_.SetSectorKey(KeyKind::A, keys_.directoryKeyA, 16);
    if (!ReadDirectoryBlocks(16, 0, 3, kSecond, &dir->second)) return false;
    if (!CheckMadCrc(dir->second)) return Fail("Bad 4K index sector CHECKSUM");
  }
  return true;
}

bool MadEncoder::AllocateSector(MadSectorRecord& record, MadDirectory& dir, std::vector<bool>& used, int* sector) {
  // a record giving one key uses it as both; none: the transport key
  std::string keyA = record.keyA.empty() ? record.keyB : record.keyA;
  std::string keyB = record.keyB.empty() ? record.keyA : record.keyB;
  if (keyA.empty()) keyA = keyB = kTransportKey;
  const int s = MadFindFreeSector(dir, used);
  if (s < 0) return Fail("No Free Mad Sector Index Position");
  used[std::size_t(s)] = true;
  SetMadEntry(dir, s, record.aid);
  if (!t_.SetSectorKey(KeyKind::A, kTransportKey, s)) return false;
  record.keyA = keyA;
  record.keyB = keyB;
  const std::string trailer = keyA + std::string(TrailerAccessBytes(record.aid)) + keyB;
  const int block = TrailerBlock(s);
  if (!t_.WriteBlockText(s, block, trailer)) {
    if (!t_.SetSectorKey(KeyKind::B, kTransportKey, s) || !t_.WriteBlockText(s, block, trailer)) return false;
  }
  *sector = s;
  return true;
}

bool MadEncoder::WriteRecordWithFallbacks(MadSectorRecord& record) {
  bool replaced = false;
  if (record.aid == kLockAid && IsAllFKey(record.keyB)) {
    if (!keys_.lockSectorKeyB) return Fail("The lock sector key is not configured");
    record.keyB = *keys_.lockSectorKeyB;
    replaced = true;
  }
  if (WriteSectorRecord(record)) return true;
  if (record.aid == kLockAid && !replaced && keys_.lockSectorKeyB && record.keyB != *keys_.lockSectorKeyB) {
    record.keyB = *keys_.lockSectorKeyB;
    if (WriteSectorRecord(record)) return true;
  }
  record.keyLetter = record.keyLetter == 'A' ? 'B' : 'A';
  return WriteSectorRecord(record);
}

bool MadEncoder::WriteDirectoryOf(MadDirectory& dir, int sector, int keySet) {
  const int dirSector = sector < 17 ? 0 : 16;
  const auto keyB = keys_.DirectoryKeyB(keySet);
  if (!keyB || !t_.SetSectorKey(KeyKind::B, *keyB, dirSector)) return Fail(Numbered("Failed to Authenticate sector: ", dirSector));
  const std::string& text = dirSector == 0 ? dir.first : dir.second;
  const int first = dirSector == 0 ? 1 : 0;
  for (std::size_t b = 0; b * 32 < text.size(); ++b)
    if (!t_.WriteBlockText(dirSector, first + int(b), std::string_view(text).substr(b * 32, 32))) return false;
  return true;
}

bool MadEncoder::WriteMadSectors(DirectorySize size, bool directoryMode, std::vector<MadSectorRecord>& records,
                                 bool allowEmptyCard, int keySet) {
  lastError_.clear();
  if (!directoryMode && traits_.everyRecordThroughDirectory) {
    for (auto& r : records) r.aid = 0;
    directoryMode = true;
  }
  if (!directoryMode) {
    bool all = true;
    for (const auto& r : records) all = WriteSectorRecord(r) && all;
    return all;
  }
  MadDirectory dir;
  if (!ReadDirectory(size, allowEmptyCard, &dir)) return false;
  std::vector<bool> used(64, false);
  used[0] = true;
  for (auto& record : records) {
    // the lock sector may need the site's key: without it nothing of the record is written
    if (record.aid == kLockAid && !keys_.lockSectorKeyB) return Fail("The lock sector key is not configured");
    int s = MadFindSectorForAid(dir, record.aid, used);
    const bool isNew = s < 0;
    // the letter follows the keys the text gave, before a new trailer's keys are stored
    const char letter = IsAllFKey(record.keyA) && record.keyB.empty() ? 'A' : 'B';
    if (isNew) {
      if (!keys_.DirectoryKeyB(keySet))
        return Fail(Numbered("The directory key B of key set ", keySet) + " is not configured");
      if (!AllocateSector(record, dir, used, &s)) return false;
    } else {
      used[std::size_t(s)] = true;
    }
    record.sector = std::uint16_t(s);
    record.keyLetter = letter;
    if (!WriteRecordWithFallbacks(record)) return false;
    // the entry goes last, so a sector that failed half-way is never listed
    if (isNew && record.aid != 0 && !WriteDirectoryOf(dir, s, keySet)) return false;
  }
  return true;
}

bool MadEncoder::WriteSectorRecord(const MadSectorRecord& record) {
  KeyKind kind = record.keyLetter == 'A' ? KeyKind::A : KeyKind::B;
  const std::string& key = kind == KeyKind::A ? (record.keyA.empty() ? record.keyB : record.keyA)
                                              : (record.keyB.empty() ? record.keyA : record.keyB);
  const int s = record.sector;
  if (!t_.SetSectorKey(kind, key, s)) return Fail(Numbered("Could not authenticate sector ", s) + " with its key");
  for (int n = 0; n < 4; ++n) {
    if (s == 0 && n == 0) continue;  // the manufacturer block
    const std::string& text = record.blocks[std::size_t(n)];
    if (!IsHexOfLength(text, 32)) continue;
    if (t_.WriteBlockText(s, n, text)) continue;
    kind = OtherKind(kind);
    if (!t_.SetSectorKey(kind, key, s)) return Fail(Numbered("Authenticate sector ", s) + " with other key failed");
    if (!t_.WriteBlockText(s, n, text)) return Fail(Numbered("No key B found for sector ", s));
  }
  return true;
}

bool MadEncoder::MakeEmptyMadCard(DirectorySize size, int keySet) {
  const auto keyB = keys_.DirectoryKeyB(keySet);
  if (!keyB) return false;
  return FormatMadSector(*keyB, 0, 1, 2) && (size == DirectorySize::K1 || FormatMadSector(*keyB, 16, 0, 3));
}

bool MadEncoder::FormatMadSector(std::string_view keyB, int sector, int firstBlock, int blockCount) {
  std::string blocks(std::size_t(blockCount) * 32, '0');
  blocks.replace(2, 2, "01");  // info byte
  SetMadCrc(&blocks);
  t_.SetSectorKey(traits_.formatWithKeyB ? KeyKind::B : KeyKind::A, kTransportKey, sector);
  for (int b = 0; b < blockCount; ++b)
    if (!t_.WriteBlockText(sector, firstBlock + b, std::string_view(blocks).substr(std::size_t(b) * 32, 32))) return false;
  return t_.WriteBlockText(sector, 3, keys_.directoryKeyA + "787788C1" + std::string(keyB));
}

bool MadEncoder::ReadMadApplication(std::uint16_t aid, std::string_view key, int blockCount, std::string* out) {
  static const char* const kFirst[] = {"Could not read Mad Index block 1", "Could not read Mad Index block 2"};
  if (blockCount < 1 || blockCount > 3 || !out) return false;
  MadDirectory dir;
  t_.SetSectorKey(KeyKind::A, keys_.directoryKeyA, 0);
  if (!ReadDirectoryBlocks(0, 1, 2, kFirst, &dir.first)) return false;
  if (!CheckMadCrc(dir.first)) return Fail("Bad index sector Checksum on card");
  const int s = MadFindSectorForAid(dir, aid, std::vector<bool>(64, false));
  if (s < 0) return Fail("Application ID not found on card");
  if (!t_.SetSectorKey(KeyKind::A, key, s)) return false;
  out->clear();
  for (int b = 0; b < blockCount; ++b) {
    std::string block;
    if (!t_.ReadBlockText(s, b, &block))
      return Fail(Numbered("Could not read Mad sector ", s) + ", block " + std::to_string(b));
    *out += block;
  }
  return true;
}

}  // namespace cardenc
