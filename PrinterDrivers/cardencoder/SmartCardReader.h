// A contactless reader through PC/SC (pcsc-lite): opened by position or name among the
// readers the table knows, it watches for a card, identifies it from ATR and UID, and reads
// and writes Mifare Classic blocks and Ultralight or ISO 15693 pages with the commands of
// the reader's kind. The encoders reach the card through its BlockTransport side.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PrinterDrivers/cardencoder/BlockTransport.h"
#include "PrinterDrivers/cardencoder/CardKeys.h"

namespace cardenc {

// PC/SC status words the reader answers with.
inline constexpr std::uint32_t kStatusAuthRefused = 0x8010006F;
inline constexpr std::uint32_t kStatusRefused = 0x80100001;
inline constexpr std::uint32_t kStatusPageSendFailed = 0x80100015;

class SmartCardReader : public BlockTransport {
 public:
  explicit SmartCardReader(std::optional<ExtraReaderRow> extraRow = std::nullopt);
  ~SmartCardReader() override;
  SmartCardReader(const SmartCardReader&) = delete;
  SmartCardReader& operator=(const SmartCardReader&) = delete;

  bool OpenReaderByIndex(int index, std::string* nameOut);
  bool OpenReaderByName(const std::string& pattern);
  // Every PC/SC reader's name, known or not.
  bool ListReaderNames(std::vector<std::string>* names);
  int Kind() const { return kind_; }
  const std::string& ReaderName() const { return readerName_; }
  bool Opened() const { return opened_; }

  bool PollCard();
  bool CardPresent() const { return cardPresent_; }
  int GetCardType(std::string* nameOut) const;
  std::string GetCardIdText() const;
  const std::string& AtrText() const { return atrText_; }
  int AtrLength() const { return int(atr_.size()); }

  bool SetSectorKey(KeyKind kind, std::string_view key, int sector) override;
  bool ReadBlockText(int sector, int block, std::string* out) override { return ReadBlock(sector, block, out, nullptr); }
  bool WriteBlockText(int sector, int block, std::string_view text) override {
    return WriteBlock(sector, block, text, nullptr);
  }
  bool ReadBlock(int sector, int block, std::string* out, std::uint32_t* status);
  bool WriteBlock(int sector, int block, std::string_view text, std::uint32_t* status);
  std::string TakeTransportError() override;
  int CardType() const override { return cardType_; }

  bool DisconnectCard();
  bool ReleaseReaderContext();

 private:
  struct Pcsc;
  bool Establish(const char* failText);
  bool Open(int index, const std::string* pattern, std::string* nameOut, const char* contextText);
  bool UpdateCardPresence();
  // The answer of one command, or nothing when it could not be sent (code in `code`).
  std::optional<std::vector<std::uint8_t>> Transmit(const std::vector<std::uint8_t>& command, long* code);
  bool PageMode() const;
  bool ReadPage(int page, std::string* out, std::uint32_t* status);
  bool WritePage(int page, std::string_view text, std::uint32_t* status);
  void FirstAccess();
  bool SendKey(KeyKind kind, int absoluteBlock, std::uint32_t* status);
  bool Status(std::uint32_t* out, std::uint32_t code, const char* text);

  std::unique_ptr<Pcsc> pcsc_;
  std::optional<ExtraReaderRow> extraRow_;
  int kind_ = 0;
  bool opened_ = false, cardPresent_ = false, firstAccessDone_ = false;
  std::string readerName_, cardIdText_, atrText_, cardTypeName_, errorText_;
  std::vector<std::uint8_t> atr_;
  int cardType_ = 0, atrCardType_ = 0;
  KeyKind keyKind_ = KeyKind::A;
  int keySector_ = 0;
  std::uint8_t keyA_[6] = {}, keyB_[6] = {};
  bool authenticated_ = false;
  std::uint8_t pageCache_[16] = {};
  int cachedPageGroup_ = -1;
};

}  // namespace cardenc
