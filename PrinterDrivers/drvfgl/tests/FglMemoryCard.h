// The FGL RFID device's card in the driver's tests: the card encoder's in-memory card, with
// the datasheets' key and access rules, authenticated with the key the device holds.
#pragma once
#include <string>
#include <utility>

#include "PrinterDrivers/cardencoder/tests/MemoryCard.h"
#include "testsupport/fgl/FglRfidDevice.h"

namespace fgltest {

using cardenc::KeyKind;
using cardenc::test::MemoryCard;

class MemoryFglCard : public testsupport::FglRfidCard {
 public:
  explicit MemoryFglCard(int libraryType) : card(libraryType) {}
  bool Read(bool keyB, const std::string& key, int address, std::string* hex) override {
    if (!Classic()) return card.ReadBlockText(0, address, hex);
    const auto [sector, block] = Place(address);
    card.SetSectorKey(keyB ? KeyKind::B : KeyKind::A, key, sector);
    return card.ReadBlockText(sector, block, hex);
  }
  bool Write(bool keyB, const std::string& key, int address, const std::string& hex) override {
    if (!Classic()) return card.WriteBlockText(0, address, hex);
    const auto [sector, block] = Place(address);
    card.SetSectorKey(keyB ? KeyKind::B : KeyKind::A, key, sector);
    return card.WriteBlockText(sector, block, hex);
  }
  std::string Uid() override { return "04A1B2C3"; }
  MemoryCard card;

 private:
  bool Classic() const { return card.CardType() == 1 || card.CardType() == 2; }
  static std::pair<int, int> Place(int address) {
    if (address < 128) return {address / 4, address % 4};
    return {32 + (address - 128) / 16, (address - 128) % 16};
  }
};

}  // namespace fgltest
