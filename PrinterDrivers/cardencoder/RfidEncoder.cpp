#include "PrinterDrivers/cardencoder/RfidEncoder.h"

#include <cstring>
#include <memory>
#include <string>

#include "PrinterDrivers/cardencoder/CardEncoding.h"
#include "PrinterDrivers/cardencoder/CardKeys.h"
#include "PrinterDrivers/cardencoder/LockData.h"
#include "PrinterDrivers/cardencoder/ReaderTable.h"
#include "PrinterDrivers/cardencoder/RfidLog.h"
#include "PrinterDrivers/cardencoder/Skidata.h"
#include "PrinterDrivers/cardencoder/SmartCardReader.h"
#include "platform/module/EntryGuard.h"
#include "platform/runtime/RuntimeDir.h"

using cardenc::KeyKind;
using cardenc::SmartCardReader;

namespace {
constexpr std::uint32_t kHandleCheck = 0x52464945;  // "RFIE"
constexpr std::size_t kReaderListRoom = 1000;
}  // namespace

struct RfidEncoderHandle {
  std::uint32_t check = kHandleCheck;
  std::unique_ptr<SmartCardReader> reader;
  std::string readerList;  // names each ended by a zero
  cardenc::EncoderSettings settings;
  RfidLog* log = nullptr;
};

namespace {

bool Valid(const RfidEncoderHandle* h) { return h && h->check == kHandleCheck; }

void CopyOut(const std::string& text, char* out, std::size_t size) {
  if (!out || size == 0) return;
  const std::size_t n = std::min(text.size(), size - 1);
  std::memcpy(out, text.data(), n);
  out[n] = 0;
}

template <class F>
int Guarded(const char* entry, F&& body) {
  return plat::GuardEntry("CardEncoder", entry, 0, std::forward<F>(body));
}

SmartCardReader* Reader(RfidEncoderHandle* h) { return Valid(h) ? h->reader.get() : nullptr; }

}  // namespace

RfidEncoderHandle* cRfidEncoder_Create() {
  return plat::GuardEntry("CardEncoder", "cRfidEncoder_Create", static_cast<RfidEncoderHandle*>(nullptr), [] {
    auto h = std::make_unique<RfidEncoderHandle>();
    h->settings = cardenc::LoadEncoderSettings(cardenc::DefaultEncoderSettingsFile());
    if (h->settings.logOn) {
      if (const auto dir = plat::StateDir()) h->log = cRfidLog_Open((*dir / "CardEncoder.log").c_str(), h->settings.logMaxBytes);
    }
    return h.release();
  });
}

void cRfidEncoder_Free(RfidEncoderHandle* h) {
  if (!Valid(h)) return;
  cRfidLog_Close(h->log);
  h->check = 0;
  // a reader left open goes with the handle rather than staying behind unreachable
  delete h;
}

int cRfidEncoder_OpenReader(RfidEncoderHandle* h, int index, char* nameOut, std::size_t nameSize) {
  return Guarded("cRfidEncoder_OpenReader", [&] {
    if (!Valid(h)) return 0;
    if (h->reader) return 1;
    auto reader = std::make_unique<SmartCardReader>(h->settings.extraReader);
    std::string name;
    if (!reader->OpenReaderByIndex(index, &name)) {
      cRfidLog_Write(h->log, "OpenReader %d: %s", index, reader->TakeTransportError().c_str());
      return 0;
    }
    CopyOut(name, nameOut, nameSize);
    cRfidLog_Write(h->log, "OpenReader %d: %s, kind %d", index, name.c_str(), reader->Kind());
    h->reader = std::move(reader);
    return 1;
  });
}

int cRfidEncoder_OpenReaderByName(RfidEncoderHandle* h, const char* pattern) {
  return Guarded("cRfidEncoder_OpenReaderByName", [&] {
    if (!Valid(h) || !pattern) return 0;
    if (h->reader) return 1;
    auto reader = std::make_unique<SmartCardReader>(h->settings.extraReader);
    if (!reader->OpenReaderByName(pattern)) return 0;
    h->reader = std::move(reader);
    return 1;
  });
}

int cRfidEncoder_CloseReader(RfidEncoderHandle* h) {
  return Guarded("cRfidEncoder_CloseReader", [&] {
    if (!Reader(h)) return 0;
    const bool ok = h->reader->ReleaseReaderContext();
    h->reader.reset();
    return ok ? 1 : 0;
  });
}

int cRfidEncoder_ListReaders(RfidEncoderHandle* h, int position, char* nameOut, std::size_t nameSize) {
  return plat::GuardEntry("CardEncoder", "cRfidEncoder_ListReaders", -1, [&] {
    CopyOut("", nameOut, nameSize);
    if (!Valid(h) || position < 0) return -1;
    if (position == 0) {
      h->readerList.clear();
      SmartCardReader lister(h->settings.extraReader);
      std::vector<std::string> names;
      if (lister.ListReaderNames(&names)) {
        for (const auto& name : names) {
          if (cardenc::LookupReaderKind(name, h->settings.extraReader) == 0) continue;
          // names that do not fit the list's room are left out
          if (h->readerList.size() + name.size() + 2 > kReaderListRoom) break;
          h->readerList += name;
          h->readerList += '\0';
        }
      }
    }
    if (std::size_t(position) >= h->readerList.size()) return -1;
    const std::string name(h->readerList.c_str() + position);
    if (name.empty()) return -1;
    CopyOut(name, nameOut, nameSize);
    return position + int(name.size()) + 1;
  });
}

int cRfidEncoder_PollCard(RfidEncoderHandle* h) {
  return Guarded("cRfidEncoder_PollCard", [&] { return Reader(h) && h->reader->PollCard() ? 1 : 0; });
}

int cRfidEncoder_DisconnectCard(RfidEncoderHandle* h) {
  return Guarded("cRfidEncoder_DisconnectCard", [&] { return Reader(h) && h->reader->DisconnectCard() ? 1 : 0; });
}

int cRfidEncoder_GetCardType(RfidEncoderHandle* h, char* nameOut, std::size_t nameSize) {
  return Guarded("cRfidEncoder_GetCardType", [&] {
    if (!Reader(h)) return 0;
    std::string name;
    const int type = h->reader->GetCardType(&name);
    CopyOut(name, nameOut, nameSize);
    return type;
  });
}

int cRfidEncoder_GetCardId(RfidEncoderHandle* h, char* out, std::size_t size) {
  return Guarded("cRfidEncoder_GetCardId", [&] {
    const bool present = Reader(h) && h->reader->CardPresent();
    CopyOut(present ? h->reader->GetCardIdText() : std::string(), out, size);
    return present ? 1 : 0;
  });
}

int cRfidEncoder_GetAtr(RfidEncoderHandle* h, char* out, std::size_t size) {
  return Guarded("cRfidEncoder_GetAtr", [&] {
    if (!Reader(h)) return 0;
    CopyOut(h->reader->AtrText(), out, size);
    return h->reader->AtrLength();
  });
}

int cRfidEncoder_GetLastError(RfidEncoderHandle* h, char* out, std::size_t size) {
  return Guarded("cRfidEncoder_GetLastError", [&] {
    if (!Reader(h)) return 0;
    const std::string text = h->reader->TakeTransportError();
    if (!text.empty()) CopyOut(text, out, size);
    return int(text.size());
  });
}

int cRfidEncoder_SetSectorKey(RfidEncoderHandle* h, int keyA, const char* key, int sector) {
  return Guarded("cRfidEncoder_SetSectorKey", [&] {
    return Reader(h) && key && h->reader->SetSectorKey(keyA ? KeyKind::A : KeyKind::B, key, sector) ? 1 : 0;
  });
}

int cRfidEncoder_ReadBlock(RfidEncoderHandle* h, int sector, int block, char* out, std::size_t size,
                           std::uint32_t* status) {
  return Guarded("cRfidEncoder_ReadBlock", [&] {
    if (!Reader(h)) return 0;
    std::string text;
    const bool ok = h->reader->ReadBlock(sector, block, &text, status);
    CopyOut(text, out, size);
    return ok ? 1 : 0;
  });
}

int cRfidEncoder_WriteBlock(RfidEncoderHandle* h, int sector, int block, const char* text, std::uint32_t* status) {
  return Guarded("cRfidEncoder_WriteBlock", [&] {
    return Reader(h) && text && h->reader->WriteBlock(sector, block, text, status) ? 1 : 0;
  });
}

int cRfidEncoder_EncodeCard(RfidEncoderHandle* h, const char* cardData, const char* lockCode, const char* endDate,
                            int timeLox, int hasLockRecord, char* message, std::size_t messageSize) {
  return Guarded("cRfidEncoder_EncodeCard", [&] {
    CopyOut("", message, messageSize);
    if (!Reader(h)) return 0;
    const cardenc::EncodeRequest request{.cardData = cardData ? cardData : "",
                                         .lockCode = lockCode ? lockCode : "",
                                         .endDate = endDate ? endDate : "",
                                         .timeLox = timeLox != 0,
                                         .hasLockRecord = hasLockRecord != 0};
    const auto result = cardenc::EncodeCardData(*h->reader, h->settings.keys, request);
    // the card data carries keys and the lock code: only their lengths are logged
    cRfidLog_Write(h->log, "EncodeCard: card type %d, card data of %zu and lock code of %zu characters: %s%s",
                   h->reader->CardType(), request.cardData.size(), request.lockCode.size(),
                   result.ok ? "done" : "failed: ", result.message.c_str());
    CopyOut(result.message, message, messageSize);
    return result.ok ? 1 : 0;
  });
}

int cRfidEncoder_ExpandLockCodes(RfidEncoderHandle*, char* out, std::size_t size, const char* lockCode,
                                 const char* lockDataText) {
  return Guarded("cRfidEncoder_ExpandLockCodes", [&] {
    CopyOut("", out, size);
    const auto text = cardenc::ExpandLockCodes(lockCode ? lockCode : "", lockDataText ? lockDataText : "");
    // a text cut to the buffer would be written as data: refuse it whole
    if (!text || !out || text->size() >= size) return 0;
    CopyOut(*text, out, size);
    return 1;
  });
}

int cRfidEncoder_IsSkidataCard(int cardType) { return cardenc::IsSkidataType(cardType) ? 1 : 0; }

int cRfidEncoder_GetSkidataText(const std::uint32_t* words, int count, char* out, std::size_t size) {
  return Guarded("cRfidEncoder_GetSkidataText", [&] {
    CopyOut("", out, size);
    if (!words || count <= 0) return 0;
    const std::string text = cardenc::SkidataText(words, count);
    CopyOut(text, out, size);
    return int(std::min(text.size(), size ? size - 1 : 0));
  });
}
