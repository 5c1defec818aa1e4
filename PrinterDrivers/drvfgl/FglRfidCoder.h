// The card encoder library's block transport over the printer's RFID commands on the direct
// link: key loads (RFK0), block and page reads (RFR2), writes (RFW2), the tag type (RFTT) and
// the card's serial number (RFSN). The printer answers a good write with silence, so each
// written block is read back: a dead link or an encoder that stores nothing fails the write.
#pragma once
#include <string>
#include <string_view>

#include "PrinterDrivers/cardencoder/BlockTransport.h"

class FglLink;

// The session's card type codes (ct1-ct6).
inline constexpr int kFglUltralight = 1, kFglUltralightEv1Small = 2, kFglUltralightEv1 = 3, kFglUltralightC = 4,
                     kFglClassic1K = 5, kFglClassic4K = 6;
inline bool FglIsUltralight(int cardType) { return cardType >= kFglUltralight && cardType <= kFglUltralightC; }

struct FglCardTypeName {
  int code;
  const char* name;
};
// The card type list, in code order.
const FglCardTypeName* FglCardTypeNames(int* count);
const char* FglCardTypeNameOf(int code);

class FglRfidCoder : public cardenc::BlockTransport {
 public:
  FglRfidCoder(FglLink& link, int cardType) : link_(link), cardType_(cardType) {}

  bool SetSectorKey(cardenc::KeyKind kind, std::string_view key, int sector) override;
  bool ReadBlockText(int sector, int block, std::string* out) override;
  bool WriteBlockText(int sector, int block, std::string_view text) override;
  std::string TakeTransportError() override;
  // The library's code: 1 for 1K, 2 for 4K, 3 for the Ultralight family.
  int CardType() const override;

  void SetFglCardType(int cardType) { cardType_ = cardType; }
  int FglCardType() const { return cardType_; }
  // The printer's tag type as a card type code; 0 when it gave none or one the driver
  // cannot encode.
  int AskCardType();
  // "<RFC>", its answer discarded.
  void SendRfc();
  // The next card fed ("<p>" with a cut, else "<q>"): true when the printer answered within 3 s.
  bool Feed(bool cut);
  // The error letter of the last refused read or write (0 when none came).
  char ErrorLetter() const { return letter_; }
  // The card's serial number text (at most 98 characters), empty when none came in time.
  std::string CardSerial(int timeoutMs);

 private:
  bool Classic() const { return !FglIsUltralight(cardType_); }
  int Address(int sector, int block) const;
  bool Read(int address, std::string* out);
  void ErrorFromNak();

  FglLink& link_;
  int cardType_;
  std::string error_;
  char letter_ = 0;
};
