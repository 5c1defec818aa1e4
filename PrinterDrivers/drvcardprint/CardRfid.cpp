// The card in the encoder: fed with "Sic", its chip id read through the card encoder, its
// data encoded; a card whose encoding failed carries the VOID stamp and fails.
#include <cctype>
#include <chrono>
#include <cstring>
#include <thread>

#include "PrinterDrivers/cardencoder/MadText.h"
#include "PrinterDrivers/cardencoder/RfidEncoder.h"
#include "PrinterDrivers/cardencoder/VoidStamp.h"
#include "PrinterDrivers/drvcardprint/CardData.h"
#include "PrinterDrivers/drvcardprint/CardDriver.h"
#include "PrinterDrivers/drvcardprint/CardLog.h"
#include "PrinterDrivers/drvcardprint/CardTextIds.h"
#include "PrinterDrivers/framework/dialogs/HostUi.h"
#include "platform/gdi/QtBridge.h"
#include "platform/trace/Clock.h"

namespace {
constexpr int kEndDateOperation = 12, kCardIdOperation = 15, kEjectOperation = 16, kForgetOperation = 17;
constexpr PrnWord kNoWait = 0x7FFFFFFF;
constexpr std::uint32_t kPresenceMs = 6000, kMonoIdMs = 10000, kColourIdMs = 50000;
constexpr int kVoidX = 300, kVoidY = 200;
constexpr unsigned kFeedAnswerMs = 500;
constexpr std::size_t kIdRoom = 64, kMessageRoom = 200;
constexpr const char* kNoCardId = "FFFFFFFF";
constexpr const char* kBoardCardId = "00000000";

void Wait(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool OpenReader(CardState& z) {
  if (z.encoder) return true;
  CardLog("Opening connection to RFID reader");
  z.encoder = cRfidEncoder_Create();
  if (!z.encoder) return false;
  char name[200] = {};
  if (cRfidEncoder_OpenReader(z.encoder, z.options.readerIndex, name, sizeof name) == 1) {
    z.readerName = name;
    return true;
  }
  cRfidEncoder_Free(z.encoder);
  z.encoder = nullptr;
  return false;
}

bool PollCard(CardState& z, std::string* id) {
  if (cRfidEncoder_PollCard(z.encoder) != 1) return false;
  char name[200] = {}, text[kIdRoom] = {};
  cRfidEncoder_GetCardType(z.encoder, name, sizeof name);
  cRfidEncoder_GetCardId(z.encoder, text, sizeof text);
  CardLog("DrvCardPrint: Card detected. UID =%s, Card name=%s", text, name);
  if (id) *id = text;
  return true;
}

bool FeedCard(CardState& z) {
  CardLog("FeedCard: Start. Sending command to spooler");
  const bool wasOpen = z.session->port != 0;
  if (!wasOpen) {
    CardLog("Printer port was not opened. Try open it.");
    if (!CardOpenPort(z)) return false;
  }
  const int position = z.feedPosition ? z.feedPosition : CardDefaultFeedPosition(z.options.model);
  const bool sent = z.Command("Sic") && z.Flush();
  CardLog("Feed command sent to printer. Pos=%d", position);
  if (sent) {
    const std::string answer = CardDrainInput(z, kFeedAnswerMs);
    if (!answer.empty()) CardLog("Printer answered: %s", CardLogRedacted(answer).c_str());
  }
  if (!wasOpen) CardClosePort(z);
  return sent;
}

bool CardPresent(CardState& z, bool feedIfAbsent) {
  CardLog("Checking if OK RFID connection. Feed if not");
  if (!OpenReader(z)) {
    CardLog("NO RFID connection");
    return false;
  }
  const std::uint32_t start = plat::TickCount();
  for (;;) {
    if (PollCard(z, nullptr)) {
      CardLog("Card is present");
      return true;
    }
    if (feedIfAbsent && !z.options.externalEncoder) {
      CardLog("Card not present. Feed");
      if (!FeedCard(z)) return false;
      Wait(500);
      feedIfAbsent = false;
    }
    if (plat::TickCount() - start > kPresenceMs) {
      CardLog("Check card present timeout");
      return false;
    }
    Wait(100);
  }
}

bool ReadCardId(CardState& z, std::uint32_t timeout, std::string* out) {
  CardLog("GetRfIdCardIdEx Start. Allow same card ID = %d", int(z.cardIdReadInJob));
  out->clear();
  if (!z.lastChipId.empty()) {
    timeout = z.options.colorPrinter ? kColourIdMs : kMonoIdMs;
    CardLog("GetRfIdCardIdEx. Last ID was: %s. Setting timeout: %u", z.lastChipId.c_str(), timeout);
  }
  if (!OpenReader(z)) {
    CardLog("GetRfIdCardIdEx: Connection to RFID encoder failed");
    return false;
  }
  if (!z.options.externalEncoder) {
    CardLog("GetRfIdCardIdEx: Calling feed card");
    if (!FeedCard(z)) {
      CardLog("GetRfIdCardIdEx: FeedCard failed");
      return false;
    }
    Wait(500);
  }
  const std::uint32_t hardStart = plat::TickCount();
  std::uint32_t softStart = hardStart;
  bool ok = false;
  for (;;) {
    std::string id;
    if (PollCard(z, &id)) {
      CardLog("Comparing ID: %s(%zu) against: %s(%zu)", z.lastChipId.c_str(), z.lastChipId.size(), id.c_str(),
              id.size());
      if (id == z.lastChipId && !z.cardIdReadInJob) {
        CardLog(z.voidCard ? "Most likely a void card. WAIT FOR PRINTING TO FINISH"
                           : "Same ID, card is probably being printed. WAIT FOR FINISH");
        softStart = plat::TickCount();
        Wait(2000);
      } else if (z.voidCard) {
        CardLog("Probably a void card. SHOULD NOT HAPPEN. WAIT FOR FINISH");
        z.voidCard = false;
        softStart = plat::TickCount();
        z.lastChipId = id;
      } else {
        *out = id;
        CardLog("OK read new card ID: %s", id.c_str());
        ok = true;
        break;
      }
    } else {
      Wait(400);
    }
    const std::uint32_t now = plat::TickCount();
    if (now - softStart > timeout) {
      CardLog("Timeout waiting for card ID");
      break;
    }
    if (now - hardStart > timeout) {
      CardLog("HARD Timeout waiting for card ID");
      break;
    }
  }
  CardCloseReader(z);
  z.cardIdReadInJob = true;
  CardLog("GetRfIdCardIdEx returned %d. Card ID = %s", int(ok), out->c_str());
  return ok;
}

void CopyText(PrnWord buffer, const std::string& text) {
  if (char* out = FromPrnWord<char>(buffer)) std::strcpy(out, text.c_str());
}

bool EncodeMifareCard(CardState& z, int cardSize, const std::string& text) {
  CardLog("Start encoding Mifard RFID card");
  z.lastChipId = z.newChipId;
  z.newChipId.clear();
  const std::vector<std::string> lines = CardDataLines(text);
  const CardDataHeader h = ReadCardDataHeader(lines);
  CardLog("Encoding: Data=%s", h.after > 0 ? lines[h.after - 1].c_str() : "");
  if (h.size == 0 || h.size != cardSize) return false;
  if (!CardSectorRecords(lines, h, z.options.timeLox)) return false;
  CardLog("RfId data decoded");
  bool found = false;
  const std::string lockCode = CardLockCode(text, z.options.timeLox, &found);
  CardLog("Encode: Calling cRfidEncoder_EncodeCard");
  char message[kMessageRoom] = {};
  const int done = cRfidEncoder_EncodeCard(z.encoder, text.c_str(), lockCode.c_str(), z.endDate.c_str(),
                                           z.options.timeLox ? 1 : 0, found ? 1 : 0, message, sizeof message);
  CardLog("Encode: Called cRfidEncoder_EncodeCard");
  if (!done) CardLog("%s", CardLogRedacted(message).c_str());
  return done == 1;
}

// The card cannot be encoded: it carries the stamp, the user sees why, and the answer is failure.
PrnWord FailCard(CardState& z, const char* why, int message) {
  CardLog("%s", why);
  z.voidCard = true;
  if (HBITMAP stamp = cardenc::MakeVoidTextBitmap()) {
    CardAddPicture(z, kVoidX, kVoidY, plat::gdi::ImageFromBitmap(stamp), true);
    DeleteObject(stamp);
  }
  CardCloseReader(z);
  const std::string title = CardMessageText(IDS_CARD_TITLE), text = CardMessageText(message);
  HostAsk({.id = "DrvCardPrint.EncodeFailed", .title = title, .text = text, .detail = {}});
  return 0;
}
}  // namespace

void CardCloseReader(CardState& z) {
  if (!z.encoder) return;
  cRfidEncoder_CloseReader(z.encoder);
  cRfidEncoder_Free(z.encoder);
  z.encoder = nullptr;
}

PrnWord CardRfidOperation(CardState& z, const PrnWord* record) {
  if (!record) return 0;
  switch (int(record[0])) {
    case kEndDateOperation: {
      const char* text = FromPrnWord<const char>(record[2]);
      const auto date = text ? CardEndDate(text) : std::nullopt;
      if (!date) return 0;
      z.endDate = *date;
      return 1;
    }
    case kCardIdOperation: {
      CardLog("Printer function PRN_OPER_GETRFIDCARDID");
      if (record[1] == kNoWait || z.options.expansionBoard) {
        CopyText(record[2], z.options.expansionBoard ? kBoardCardId : kNoCardId);
        return 1;
      }
      CardLog("Start getting Card ID");
      CardLog("Calling GetRfIdCardIdEx. Timeout=%d", int(record[1]));
      std::string id;
      if (!ReadCardId(z, std::uint32_t(record[1]), &id)) return 0;
      z.newChipId = id;
      CopyText(record[2], id);
      return 1;
    }
    case kEjectOperation:
      CardEject(z);
      Wait(100);
      return 1;
    case kForgetOperation:
      if (!z.options.batchOptimization) {
        z.lastChipId.clear();
        z.voidCard = false;
      }
      return 1;
    default:
      return 0;
  }
}

PrnWord CardRfidEncode(CardState& z, int cardSize, int feedPosition, const char* text) {
  if (z.options.expansionBoard) {
    const std::string data = text ? text : "";
    if (data.size() > kCardMadRoom) return 0;  // refused whole rather than cut
    z.madText = data;
    z.madPending = true;
    return 1;
  }
  z.feedPosition = feedPosition;
  if (!text || !*text) return 1;
  if (!CardPresent(z, true)) return FailCard(z, "ERROR: CheckIfCardPresent failed. Encoding stopped", IDS_CARD_NO_READER);
  if (!EncodeMifareCard(z, cardSize, text)) return FailCard(z, "ERROR: Some encoding error happened", IDS_CARD_ENCODE_FAILED);
  return 1;
}
