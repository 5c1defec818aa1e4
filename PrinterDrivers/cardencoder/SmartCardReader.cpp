#include "PrinterDrivers/cardencoder/SmartCardReader.h"

#include <winscard.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

#include "PrinterDrivers/cardencoder/CardEncoding.h"
#include "PrinterDrivers/cardencoder/HexText.h"
#include "PrinterDrivers/cardencoder/MadDirectory.h"
#include "PrinterDrivers/cardencoder/ReaderTable.h"

namespace cardenc {

struct SmartCardReader::Pcsc {
  SCARDCONTEXT context = 0;
  bool hasContext = false;
  SCARDHANDLE card = 0;
  bool hasCard = false;
  DWORD protocol = 0;
  DWORD lastEvent = SCARD_STATE_UNAWARE;
};

SmartCardReader::SmartCardReader(std::optional<ExtraReaderRow> extraRow)
    : pcsc_(std::make_unique<Pcsc>()), extraRow_(std::move(extraRow)) {}

SmartCardReader::~SmartCardReader() {
  if (pcsc_->hasCard) SCardDisconnect(pcsc_->card, SCARD_LEAVE_CARD);
  if (pcsc_->hasContext) SCardReleaseContext(pcsc_->context);
}

bool SmartCardReader::Establish(const char* failText) {
  if (pcsc_->hasContext) return true;
  if (SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &pcsc_->context) != SCARD_S_SUCCESS) {
    errorText_ = failText;
    return false;
  }
  pcsc_->hasContext = true;
  return true;
}

namespace {
std::vector<std::string> SplitMultiString(const char* list, DWORD length) {
  std::vector<std::string> names;
  for (DWORD at = 0; at < length && list[at];) {
    names.emplace_back(list + at);
    at += DWORD(names.back().size() + 1);
  }
  return names;
}
}  // namespace

bool SmartCardReader::ListReaderNames(std::vector<std::string>* names) {
  const bool own = !pcsc_->hasContext;
  if (!Establish("No Smart Card readers found")) return false;
  DWORD length = SCARD_AUTOALLOCATE;
  char* list = nullptr;
  const LONG rc = SCardListReaders(pcsc_->context, nullptr, reinterpret_cast<char*>(&list), &length);
  names->clear();
  if (rc == SCARD_S_SUCCESS) {
    *names = SplitMultiString(list, length);
    SCardFreeMemory(pcsc_->context, list);
  }
  if (own) {
    SCardReleaseContext(pcsc_->context);
    pcsc_->hasContext = false;
  }
  return rc == SCARD_S_SUCCESS || rc == SCARD_E_NO_READERS_AVAILABLE;
}

bool SmartCardReader::Open(int index, const std::string* pattern, std::string* nameOut, const char* contextText) {
  if (!Establish(contextText)) return false;
  std::vector<std::string> names;
  const auto fail = [&](const char* text) {
    errorText_ = text;
    SCardReleaseContext(pcsc_->context);
    pcsc_->hasContext = false;
    return false;
  };
  if (!ListReaderNames(&names) || names.empty()) return fail("No Smart Card readers found");
  int seen = 0;
  for (const auto& name : names) {
    const int kind = LookupReaderKind(name, extraRow_);
    if (kind == 0) continue;
    if (pattern ? !MatchesReaderPattern(name, *pattern) : seen++ != index) continue;
    readerName_ = name;
    if (nameOut) *nameOut = name;
    kind_ = kind;
    opened_ = true;
    return true;
  }
  return fail("Unknown Smart Card reader");
}

bool SmartCardReader::OpenReaderByIndex(int index, std::string* nameOut) {
  return Open(index, nullptr, nameOut, "No Smart Card readers found");
}
bool SmartCardReader::OpenReaderByName(const std::string& pattern) {
  return Open(0, &pattern, nullptr, "Failed to open Smart Card interface");
}

bool SmartCardReader::PollCard() {
  bool changed = false;
  bool present = cardPresent_;
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (attempt) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (UpdateCardPresence()) {
      changed = true;
      present = cardPresent_;
      if (present) break;
    }
  }
  if (changed) cardPresent_ = present;
  return cardPresent_;
}

bool SmartCardReader::UpdateCardPresence() {
  if (!opened_) return false;
  SCARD_READERSTATE state{};
  state.szReader = readerName_.c_str();
  state.dwCurrentState = pcsc_->lastEvent & ~DWORD(SCARD_STATE_CHANGED);
  if (SCardGetStatusChange(pcsc_->context, 0, &state, 1) != SCARD_S_SUCCESS) return false;
  if (!(state.dwEventState & SCARD_STATE_CHANGED)) return false;
  pcsc_->lastEvent = state.dwEventState & ~DWORD(SCARD_STATE_CHANGED);
  if (!(state.dwEventState & SCARD_STATE_PRESENT)) {
    cachedPageGroup_ = -1;
    if (!cardPresent_) return false;
    cardPresent_ = false;
    atr_.clear();
    return true;
  }
  atrText_ = BytesToHex(state.rgbAtr, std::min<DWORD>(state.cbAtr, sizeof state.rgbAtr));
  SCARDHANDLE card = 0;
  DWORD protocol = 0;
  if (SCardConnect(pcsc_->context, readerName_.c_str(), SCARD_SHARE_SHARED, SCARD_PROTOCOL_T0 | SCARD_PROTOCOL_T1,
                   &card, &protocol) != SCARD_S_SUCCESS)
    return false;
  if (pcsc_->hasCard) SCardDisconnect(pcsc_->card, SCARD_LEAVE_CARD);
  pcsc_->card = card;
  pcsc_->hasCard = true;
  pcsc_->protocol = protocol;
  atr_.assign(state.rgbAtr, state.rgbAtr + std::min<DWORD>(state.cbAtr, sizeof state.rgbAtr));
  cardPresent_ = true;
  cardTypeName_.clear();
  cachedPageGroup_ = -1;
  long code = 0;
  const auto uid = Transmit({0xFF, 0xCA, 0x00, 0x00, 0x00}, &code);
  if (!uid || uid->size() < 2) {
    cardIdText_.clear();
    cardPresent_ = false;
    return true;
  }
  const std::vector<std::uint8_t> id(uid->begin(), uid->end() - 2);
  cardIdText_ = BytesToHex(id);
  const CardIdentity identity = IdentifyCardType(atr_, id);
  cardType_ = identity.type;
  cardTypeName_ = identity.name;
  atrCardType_ = IdentifyCardType(atr_, {}).type;
  return true;
}

int SmartCardReader::GetCardType(std::string* nameOut) const {
  if (nameOut) *nameOut = cardTypeName_;
  return cardType_;
}

std::string SmartCardReader::GetCardIdText() const {
  return atrCardType_ == 54 || atrCardType_ == 55 ? "Plus:" + cardIdText_ : cardIdText_;
}

std::optional<std::vector<std::uint8_t>> SmartCardReader::Transmit(const std::vector<std::uint8_t>& command,
                                                                   long* code) {
  if (!pcsc_->hasCard) {
    *code = SCARD_E_INVALID_HANDLE;
    return std::nullopt;
  }
  const SCARD_IO_REQUEST* pci = pcsc_->protocol == SCARD_PROTOCOL_T1 ? SCARD_PCI_T1 : SCARD_PCI_T0;
  std::vector<std::uint8_t> answer(258);
  DWORD length = DWORD(answer.size());
  const LONG rc = SCardTransmit(pcsc_->card, pci, command.data(), DWORD(command.size()), nullptr, answer.data(), &length);
  *code = rc;
  if (rc != SCARD_S_SUCCESS) return std::nullopt;
  answer.resize(length);
  return answer;
}

bool SmartCardReader::SetSectorKey(KeyKind kind, std::string_view key, int sector) {
  const auto bytes = IsHexOfLength(key, 12) ? HexToBytes(key) : std::nullopt;
  if (!bytes) return false;
  if (kind == KeyKind::A) std::memcpy(keyA_, bytes->data(), 6);
  std::memcpy(keyB_, bytes->data(), 6);
  keyKind_ = kind;
  keySector_ = sector;
  authenticated_ = false;
  return true;
}

bool SmartCardReader::Status(std::uint32_t* out, std::uint32_t code, const char* text) {
  if (out) *out = code;
  if (text) errorText_ = text;
  return code == 0;
}

bool SmartCardReader::PageMode() const { return IsUltralightType(cardType_) || IsSkidataType(cardType_); }

void SmartCardReader::FirstAccess() {
  if (firstAccessDone_) return;
  firstAccessDone_ = true;
  long code = 0;
  if (kind_ == 2) Transmit({0xFF, 0x00, 0x52, 0x00, 0x00}, &code);  // its answer tells nothing
}

// Load key and authenticate (kinds 2, 3 and 5); their answers are not read: a key the card
// refuses shows in the answer to the access itself.
bool SmartCardReader::SendKey(KeyKind kind, int absoluteBlock, std::uint32_t* status) {
  const std::uint8_t structure = kind_ == 5 ? 0x20 : 0x00;
  const std::uint8_t* key = kind == KeyKind::A ? keyA_ : keyB_;
  std::vector<std::uint8_t> load = {0xFF, 0x82, structure, 0x00, 0x06};
  load.insert(load.end(), key, key + 6);
  long code = 0;
  if (!Transmit(load, &code) ||
      !Transmit({0xFF, 0x86, structure, 0x00, 0x05, 0x01, 0x00, std::uint8_t(absoluteBlock),
                 std::uint8_t(kind == KeyKind::A ? 0x60 : 0x61), 0x00},
                &code))
    return Status(status, kStatusAuthRefused, "Could not authenticate Smart Card sector");
  return true;
}

bool SmartCardReader::ReadBlock(int sector, int block, std::string* out, std::uint32_t* status) {
  if (PageMode()) return ReadPage(block, out, status);
  const int bb = AbsoluteBlock(sector, block);
  if (bb < 0 || bb > 255) return Status(status, kStatusRefused, "Smart Card Read Error");
  FirstAccess();
  std::vector<std::uint8_t> command;
  if (kind_ == 1) {
    command = {0xFF, 0xF3, 0x00, std::uint8_t(bb)};
    if (!authenticated_) {
      command.push_back(0x06);
      command.insert(command.end(), keyA_, keyA_ + 6);
    }
    command.push_back(0x10);
  } else {
    if (!authenticated_ && !SendKey(KeyKind::A, bb, status)) return false;
    command = {0xFF, 0xB0, 0x00, std::uint8_t(bb), 0x10};
  }
  long code = 0;
  const auto answer = Transmit(command, &code);
  if (!answer) return Status(status, std::uint32_t(code), "Unknown Read Error");
  if (answer->size() != 18 || (*answer)[16] != 0x90 || (*answer)[17] != 0x00)
    return authenticated_ ? Status(status, kStatusRefused, "Smart Card Read Error")
                          : Status(status, kStatusAuthRefused, "Could not authenticate Smart Card sector");
  authenticated_ = true;
  *out = BytesToHex(answer->data(), 16);
  return Status(status, 0, nullptr);
}

bool SmartCardReader::WriteBlock(int sector, int block, std::string_view text, std::uint32_t* status) {
  if (PageMode()) return WritePage(block, text, status);
  const auto data = IsHexOfLength(text, 32) ? HexToBytes(text) : std::nullopt;
  const int bb = AbsoluteBlock(sector, block);
  if (!data || bb < 0 || bb > 255) return false;
  FirstAccess();
  std::vector<std::uint8_t> command;
  if (kind_ == 1) {
    command = {0xFF, 0xF4, 0x00, std::uint8_t(bb), std::uint8_t(authenticated_ ? 0x10 : 0x16)};
    command.insert(command.end(), data->begin(), data->end());
    if (!authenticated_) {
      const std::uint8_t* key = keyKind_ == KeyKind::A ? keyA_ : keyB_;
      command.insert(command.end(), key, key + 6);
      command.push_back(0x00);
    }
  } else {
    if (!authenticated_ && !SendKey(keyKind_, bb, status)) return false;
    command = {0xFF, 0xD6, 0x00, std::uint8_t(bb), 0x10};
    command.insert(command.end(), data->begin(), data->end());
  }
  long code = 0;
  const auto answer = Transmit(command, &code);
  if (!answer) return Status(status, std::uint32_t(code), "Unknown Write Error");
  if (answer->size() != 2 || (*answer)[0] != 0x90 || (*answer)[1] != 0x00)
    return Status(status, kStatusRefused, "Smart Card Write error");
  authenticated_ = true;
  return Status(status, 0, nullptr);
}

bool SmartCardReader::ReadPage(int page, std::string* out, std::uint32_t* status) {
  if (page < 0 || page > 255) return Status(status, kStatusRefused, "Smart Card Read Error");
  FirstAccess();
  long code = 0;
  if (kind_ == 5 && !IsSkidataType(cardType_)) {
    const int group = page / 4;
    if (group != cachedPageGroup_) {
      const auto answer = Transmit({0xFF, 0xB0, 0x00, std::uint8_t(group * 4), 0x10}, &code);
      if (!answer) return Status(status, kStatusPageSendFailed, "Unknown Read Error");
      if (answer->size() != 18 || (*answer)[16] != 0x90 || (*answer)[17] != 0x00)
        return Status(status, kStatusRefused, "Smart Card Read Error");
      std::memcpy(pageCache_, answer->data(), 16);
      cachedPageGroup_ = group;
    }
    *out = BytesToHex(pageCache_ + (page % 4) * 4, 4);
    return Status(status, 0, nullptr);
  }
  const auto answer = Transmit({0xFF, 0xB0, 0x00, std::uint8_t(page), 0x04}, &code);
  if (!answer) return Status(status, kStatusPageSendFailed, "Unknown Read Error");
  if (answer->size() != 6 || (*answer)[4] != 0x90 || (*answer)[5] != 0x00) {
    *out = "CCCCCCCC";
    return Status(status, kStatusRefused, "Smart Card Read Error");
  }
  *out = BytesToHex(answer->data(), 4);
  return Status(status, 0, nullptr);
}

bool SmartCardReader::WritePage(int page, std::string_view text, std::uint32_t* status) {
  const auto data = IsHexOfLength(text, 8) ? HexToBytes(text) : std::nullopt;
  if (!data || page < 0 || page > 255) return false;
  FirstAccess();
  std::vector<std::uint8_t> command = {0xFF, 0xD6, 0x00, std::uint8_t(page), 0x04};
  command.insert(command.end(), data->begin(), data->end());
  long code = 0;
  const auto answer = Transmit(command, &code);
  if (!answer) return Status(status, std::uint32_t(code), "Unknown Write Error");
  if (answer->size() != 2 || (*answer)[0] != 0x90 || (*answer)[1] != 0x00)
    return Status(status, kStatusRefused, "Smart Card Write error");
  // the cached group no longer holds what the card holds
  if (page / 4 == cachedPageGroup_) cachedPageGroup_ = -1;
  return Status(status, 0, nullptr);
}

std::string SmartCardReader::TakeTransportError() { return std::exchange(errorText_, {}); }

bool SmartCardReader::DisconnectCard() {
  if (!pcsc_->hasCard) return false;
  SCardDisconnect(pcsc_->card, SCARD_LEAVE_CARD);
  pcsc_->hasCard = false;
  cardPresent_ = false;
  return true;
}

bool SmartCardReader::ReleaseReaderContext() {
  if (!opened_) return false;
  DisconnectCard();
  if (pcsc_->hasContext && SCardReleaseContext(pcsc_->context) != SCARD_S_SUCCESS) return false;
  pcsc_->hasContext = false;
  opened_ = false;
  return true;
}

}  // namespace cardenc
