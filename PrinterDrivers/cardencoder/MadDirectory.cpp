#include "PrinterDrivers/cardencoder/MadDirectory.h"

#include <cstdio>

#include "PrinterDrivers/cardencoder/HexText.h"

namespace cardenc {

std::uint8_t MadCrc8(const std::uint8_t* bytes, std::size_t count) {
  std::uint8_t crc = 0xC7;
  for (std::size_t i = 0; i < count; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) crc = std::uint8_t(crc & 0x80 ? (crc << 1) ^ 0x1D : crc << 1);
  }
  return crc;
}

bool CheckMadCrc(const std::string& blocks) {
  const auto bytes = HexToBytes(blocks);
  return bytes && bytes->size() >= 2 && MadCrc8(bytes->data() + 1, bytes->size() - 1) == (*bytes)[0];
}

void SetMadCrc(std::string* blocks) {
  const auto bytes = HexToBytes(*blocks);
  if (!bytes || bytes->size() < 2) return;
  const std::uint8_t crc = MadCrc8(bytes->data() + 1, bytes->size() - 1);
  blocks->replace(0, 2, BytesToHex(&crc, 1));
}

int AbsoluteBlock(int sector, int block) { return sector < 32 ? sector * 4 + block : 128 + 16 * (sector - 32) + block; }
int TrailerBlock(int sector) { return sector < 32 ? 3 : 15; }
int SectorCount(DirectorySize size) { return size == DirectorySize::K4 ? 40 : 16; }

bool EntryOf(MadDirectory& dir, int sector, EntryPlace* place) {
  if (sector >= 1 && sector <= 15 && dir.first.size() == 64) {
    *place = {&dir.first, std::size_t(4 * sector)};
    return true;
  }
  if (dir.size == DirectorySize::K4 && sector >= 17 && sector <= 39 && dir.second.size() == 96) {
    *place = {&dir.second, std::size_t(4 * (sector - 16))};
    return true;
  }
  return false;
}

int MadFindSectorForAid(MadDirectory& dir, std::uint16_t aid, const std::vector<bool>& used) {
  char wanted[5];
  std::snprintf(wanted, sizeof wanted, "%04X", aid);
  const int last = dir.size == DirectorySize::K4 ? 38 : 15;
  for (int i = 1; i <= last; ++i) {
    const int sector = i <= 15 ? i : i + 1;
    EntryPlace place{};
    if (!EntryOf(dir, sector, &place)) return -1;
    const std::string_view entry = std::string_view(*place.text).substr(place.offset, 4);
    if (!IsHexOfLength(entry, 4)) return -1;
    if (entry == wanted && !(std::size_t(sector) < used.size() && used[std::size_t(sector)])) return sector;
  }
  return -1;
}

void SetMadEntry(MadDirectory& dir, int sector, std::uint16_t aid) {
  EntryPlace place{};
  if (!EntryOf(dir, sector, &place)) return;
  char entry[5];
  std::snprintf(entry, sizeof entry, "%04X", aid);
  place.text->replace(place.offset, 4, entry);
  SetMadCrc(place.text);
}

}  // namespace cardenc
