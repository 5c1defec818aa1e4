// A Mifare Classic card (1K or 4K) and an Ultralight or ISO 15693 page memory held in
// memory behind the three transport calls, with the datasheets' key and access-bit rules:
// each access authenticates the sector with the key last set, and the sector trailer's
// access bits say which key may read or write a block. Records what was tried.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "PrinterDrivers/cardencoder/BlockTransport.h"

namespace cardenc::test {

struct KeyTry {
  KeyKind kind;
  std::string key;
  int sector;
  bool accepted;
};

class MemoryCard : public BlockTransport {
 public:
  // cardType 1 (1K) or 2 (4K): every sector blank with transport trailers; Ultralight and
  // SKIDATA types: `pages` zero pages.
  explicit MemoryCard(int cardType, int pages = 48);

  bool SetSectorKey(KeyKind kind, std::string_view key, int sector) override;
  bool ReadBlockText(int sector, int block, std::string* out) override;
  bool WriteBlockText(int sector, int block, std::string_view text) override;
  std::string TakeTransportError() override;
  int CardType() const override { return type_; }

  // Card contents by absolute block (16 bytes as 32 digits) or page (8 digits).
  std::string Block(int absolute) const;
  void SetBlock(int absolute, const std::string& hex);
  void SetTrailer(int sector, const std::string& keyA, const std::string& access, const std::string& keyB);
  std::string Page(int page) const;
  void SetPage(int page, const std::string& hex);

  std::vector<KeyTry> keyTries;
  std::vector<int> writes;     // absolute blocks or pages, in order
  std::set<int> failWritesTo;  // absolute blocks whose writes the card refuses
 private:
  bool Classic() const { return type_ != 3 && type_ != 58 && type_ != 61 && type_ != 128 && type_ != 129; }
  bool Authenticate(int sector);
  bool Allowed(int sector, int block, bool write) const;

  int type_;
  std::vector<std::uint8_t> memory_;
  KeyKind kind_ = KeyKind::A;
  std::string key_;
  int keySector_ = -1;
  int authSector_ = -1;
  KeyKind authKind_ = KeyKind::A;
  std::string error_;
};

}  // namespace cardenc::test
