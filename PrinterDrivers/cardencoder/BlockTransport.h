// The three calls the directory and lock-card logic needs of whatever carries blocks to the
// card (a PC/SC reader here, a printer's RFID commands elsewhere), and the points in which
// such carriers behave differently, as flags the logic reads.
#pragma once
#include <string>
#include <string_view>

namespace cardenc {

enum class KeyKind { A = 1, B = 2 };
inline KeyKind OtherKind(KeyKind k) { return k == KeyKind::A ? KeyKind::B : KeyKind::A; }

class BlockTransport {
 public:
  virtual ~BlockTransport() = default;
  // Keeps the key for the next access of the sector; false only for a malformed key.
  virtual bool SetSectorKey(KeyKind kind, std::string_view key, int sector) = 0;
  // Mifare Classic: one block of 16 bytes as 32 digits (block within the sector). Ultralight
  // and ISO 15693 tags: one page of 4 bytes as 8 digits, `block` being the page.
  virtual bool ReadBlockText(int sector, int block, std::string* out) = 0;
  virtual bool WriteBlockText(int sector, int block, std::string_view text) = 0;
  // The carrier's own last error text, cleared by taking it.
  virtual std::string TakeTransportError() = 0;
  // The card type code of the card in the field (the reader's card table).
  virtual int CardType() const = 0;
};

// How a carrier differs from the reader's behaviour the logic is written for.
struct TransportTraits {
  // A directory block 1 that cannot be read gets an empty directory (key set 1) written.
  bool formatUnreadableDirectory = false;
  // Sector-mode texts and AID 0000 records go through the directory into free sectors.
  bool everyRecordThroughDirectory = false;
  // The blank directory sector is opened with the transport key as key B.
  bool formatWithKeyB = false;
  // The card size comes from the card type, whatever the text's marker says.
  bool sizeFromCardType = false;
};

}  // namespace cardenc
