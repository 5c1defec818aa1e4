// The MIFARE application directory as the encoder holds it: the first directory (sector 0,
// blocks 1 and 2) and on 4K cards the second (sector 16, blocks 0 to 2), each as block texts
// of 32 hexadecimal digits. Byte 0 is the CRC, byte 1 the info byte, then one two-byte
// entry per sector; an entry is the four digits of the AID ("%04X"), 0000 for a free sector.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cardenc {

enum class DirectorySize { K1, K4 };

// CRC-8, polynomial 0x1D, preset 0xC7, most significant bit first, no final inversion.
std::uint8_t MadCrc8(const std::uint8_t* bytes, std::size_t count);
// Over bytes 1 to the end of the directory's block texts (32 digits each).
bool CheckMadCrc(const std::string& blocks);
void SetMadCrc(std::string* blocks);

// Sectors 0 to 31 have 4 blocks, sectors 32 to 39 of a 4K card 16; so block b of sector s
// is block 128 + 16 * (s - 32) + b there, and the trailer is the sector's last block.
int AbsoluteBlock(int sector, int block);
int TrailerBlock(int sector);
int SectorCount(DirectorySize size);

struct MadDirectory {
  DirectorySize size = DirectorySize::K1;
  std::string first;   // 64 digits
  std::string second;  // 96 digits on a 4K card
};

// The offset into the first or second directory text of the entry of `sector`, or -1 for a
// sector without an entry (0, 16, above the card).
struct EntryPlace {
  std::string* text;
  std::size_t offset;
};
bool EntryOf(MadDirectory& dir, int sector, EntryPlace* place);

// The first sector (1-15, then 17-39 on 4K) whose entry is `aid` and whose used flag is
// clear; -1 when none, or when an entry is not four hexadecimal digits.
int MadFindSectorForAid(MadDirectory& dir, std::uint16_t aid, const std::vector<bool>& used);
inline int MadFindFreeSector(MadDirectory& dir, const std::vector<bool>& used) {
  return MadFindSectorForAid(dir, 0, used);
}
void SetMadEntry(MadDirectory& dir, int sector, std::uint16_t aid);

}  // namespace cardenc
