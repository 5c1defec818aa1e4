#include "PrinterDrivers/cardencoder/tests/MemoryCard.h"

#include <utility>

#include "PrinterDrivers/cardencoder/HexText.h"
#include "PrinterDrivers/cardencoder/MadDirectory.h"

namespace cardenc::test {

MemoryCard::MemoryCard(int cardType, int pages) : type_(cardType) {
  if (!Classic()) {
    memory_.assign(std::size_t(pages) * 4, 0);
    return;
  }
  const int sectors = cardType == 2 ? 40 : 16;
  memory_.assign(std::size_t(AbsoluteBlock(sectors, 0)) * 16, 0);
  for (int s = 0; s < sectors; ++s) SetTrailer(s, "FFFFFFFFFFFF", "FF078069", "FFFFFFFFFFFF");
  SetBlock(0, "11223344440804006263646566676869");
}

std::string MemoryCard::Block(int absolute) const { return BytesToHex(&memory_[std::size_t(absolute) * 16], 16); }
void MemoryCard::SetBlock(int absolute, const std::string& hex) {
  const auto bytes = *HexToBytes(hex);
  std::copy(bytes.begin(), bytes.end(), memory_.begin() + absolute * 16);
}
void MemoryCard::SetTrailer(int sector, const std::string& keyA, const std::string& access, const std::string& keyB) {
  SetBlock(AbsoluteBlock(sector, TrailerBlock(sector)), keyA + access + keyB);
}
std::string MemoryCard::Page(int page) const { return BytesToHex(&memory_[std::size_t(page) * 4], 4); }
void MemoryCard::SetPage(int page, const std::string& hex) {
  const auto bytes = *HexToBytes(hex);
  std::copy(bytes.begin(), bytes.end(), memory_.begin() + page * 4);
}

bool MemoryCard::SetSectorKey(KeyKind kind, std::string_view key, int sector) {
  if (!IsHexOfLength(key, 12)) return false;
  kind_ = kind;
  key_ = std::string(key);
  keySector_ = sector;
  authSector_ = -1;
  return true;
}

bool MemoryCard::Authenticate(int sector) {
  if (sector < 0 || AbsoluteBlock(sector + 1, 0) * 16 > int(memory_.size())) return false;
  if (authSector_ == sector) return true;
  const std::string trailer = Block(AbsoluteBlock(sector, TrailerBlock(sector)));
  const std::string stored = kind_ == KeyKind::A ? trailer.substr(0, 12) : trailer.substr(20, 12);
  const bool ok = sector == keySector_ && stored == key_;
  keyTries.push_back({kind_, key_, sector, ok});
  if (!ok) return false;
  authSector_ = sector;
  authKind_ = kind_;
  return true;
}

namespace {
// The access bits C1 C2 C3 of block group `group` (0-2 data, 3 trailer) from bytes 6-8.
int AccessBits(const std::string& trailer, int group) {
  const auto bytes = *HexToBytes(trailer.substr(12, 6));
  const int c1 = (bytes[1] >> (4 + group)) & 1, c2 = (bytes[2] >> group) & 1, c3 = (bytes[2] >> (4 + group)) & 1;
  return c1 << 2 | c2 << 1 | c3;
}
}  // namespace

bool MemoryCard::Allowed(int sector, int block, bool write) const {
  const std::string trailer = Block(AbsoluteBlock(sector, TrailerBlock(sector)));
  const int trailerBits = AccessBits(trailer, 3);
  // where key B can be read it is data, and grants nothing
  const bool keyBReadable = trailerBits == 0 || trailerBits == 2 || trailerBits == 1;
  const bool isA = authKind_ == KeyKind::A;
  if (!isA && keyBReadable) return false;
  if (block == TrailerBlock(sector)) {
    if (!write) return true;
    // writing the access bits: 001 with key A, 011 and 101 with key B
    return (trailerBits == 1 && isA) || ((trailerBits == 3 || trailerBits == 5) && !isA);
  }
  const int group = sector < 32 ? block : block / 5;
  switch (AccessBits(trailer, group)) {
    case 0: return true;
    case 2: case 1: return !write;
    case 4: case 6: return !write || !isA;
    case 3: return !isA;
    case 5: return !write && !isA;
    default: return false;
  }
}

bool MemoryCard::ReadBlockText(int sector, int block, std::string* out) {
  if (!Classic()) {
    if (block < 0 || std::size_t(block) * 4 >= memory_.size()) return false;
    *out = Page(block);
    return true;
  }
  if (!Authenticate(sector) || !Allowed(sector, block, false)) {
    error_ = "Could not authenticate Smart Card sector";
    return false;
  }
  *out = Block(AbsoluteBlock(sector, block));
  return true;
}

bool MemoryCard::WriteBlockText(int sector, int block, std::string_view text) {
  if (!Classic()) {
    if (block < 0 || std::size_t(block) * 4 >= memory_.size() || !IsHexOfLength(text, 8)) return false;
    writes.push_back(block);
    SetPage(block, std::string(text));
    return true;
  }
  const int absolute = AbsoluteBlock(sector, block);
  if (!IsHexOfLength(text, 32) || failWritesTo.count(absolute) || !Authenticate(sector) ||
      !Allowed(sector, block, true)) {
    error_ = "Smart Card Write error";
    return false;
  }
  writes.push_back(absolute);
  SetBlock(absolute, std::string(text));
  return true;
}

std::string MemoryCard::TakeTransportError() { return std::exchange(error_, {}); }

}  // namespace cardenc::test
