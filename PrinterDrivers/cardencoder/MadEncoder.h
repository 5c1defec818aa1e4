// Application data into Mifare Classic cards through the MIFARE application directory: the
// directory is read, each record of a MAD text finds its sector (or a free one), and the
// sector's trailer, data blocks and directory entry are written, falling back to the other
// key where a sector refuses one. Written once over a BlockTransport.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "PrinterDrivers/cardencoder/BlockTransport.h"
#include "PrinterDrivers/cardencoder/CardKeys.h"
#include "PrinterDrivers/cardencoder/MadDirectory.h"
#include "PrinterDrivers/cardencoder/MadText.h"

namespace cardenc {

// Access bytes and general purpose byte of a trailer: the directory sectors and the lock
// applications (0670, 0970, 2E07) take "787788C1", every other AID "FF078069".
std::string_view TrailerAccessBytes(std::uint16_t aid);

class MadEncoder {
 public:
  MadEncoder(BlockTransport& transport, const CardKeys& keys, TransportTraits traits = {})
      : t_(transport), keys_(keys), traits_(traits) {}

  // Finds the MAD text in the card data and writes it in directory mode.
  bool EncodeMadCard(std::string_view cardData, bool timeLox, int keySet);
  bool WriteMadSectors(DirectorySize size, bool directoryMode, std::vector<MadSectorRecord>& records,
                       bool allowEmptyCard, int keySet);
  bool MakeEmptyMadCard(DirectorySize size, int keySet);
  bool FormatMadSector(std::string_view keyB, int sector, int firstBlock, int blockCount);
  bool WriteSectorRecord(const MadSectorRecord& record);
  // Blocks 0 to blockCount-1 (1..3) of the first sector of the AID in the first directory.
  bool ReadMadApplication(std::uint16_t aid, std::string_view key, int blockCount, std::string* out);

  // The encoder's last error, else the transport's; cleared by taking it.
  std::string TakeLastErrorText();
  const std::string& LastError() const { return lastError_; }

 private:
  bool ReadDirectory(DirectorySize size, bool allowEmptyCard, MadDirectory* dir);
  bool ReadDirectoryBlocks(int sector, int firstBlock, int count, const char* const* messages, std::string* out);
  bool AllocateSector(MadSectorRecord& record, MadDirectory& dir, std::vector<bool>& used, int* sector);
  bool WriteRecordWithFallbacks(MadSectorRecord& record);
  bool WriteDirectoryOf(MadDirectory& dir, int sector, int keySet);
  bool Fail(std::string message);

  BlockTransport& t_;
  const CardKeys& keys_;
  TransportTraits traits_;
  std::string lastError_;
};

}  // namespace cardenc
