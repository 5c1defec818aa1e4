#include "PrinterDrivers/drvfgl/FglRfid.h"

#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>

#include "PrinterDrivers/cardencoder/CardEncoding.h"
#include "PrinterDrivers/cardencoder/CardKeys.h"
#include "PrinterDrivers/cardencoder/MadEncoder.h"
#include "PrinterDrivers/cardencoder/MadText.h"
#include "PrinterDrivers/cardencoder/VoidStamp.h"
#include "PrinterDrivers/drvfgl/FglDriver.h"
#include "PrinterDrivers/drvfgl/FglLink.h"
#include "PrinterDrivers/drvfgl/FglRfidCoder.h"
#include "PrinterDrivers/drvfgl/FglTextIds.h"
#include "PrinterDrivers/framework/DriverRecords.h"
#include "PrinterDrivers/framework/dialogs/DialogsModule.h"
#include "PrinterDrivers/framework/dialogs/HostUi.h"
#include "PrinterDrivers/framework/util/DriverSystem.h"

namespace {

using namespace fgltext;

constexpr std::size_t kCardTextRoom = 7000;
constexpr int kLinkOpenMs = 2000;
constexpr int kCardIdOperation = 15;
constexpr int kVoidX = 100, kVoidY = 150, kVoidSettleMs = 500;
constexpr std::uint16_t kLockAid = 0x0670, kVisionlineAid = 0x0970;
constexpr int kVisionline = 1;
constexpr int kServiceVersion = 3, kServiceReady = 6, kServicePanel = 7;
constexpr PrnWord kServiceVersionAnswer = 324;
constexpr const char* kPanelDialogs = "FglDialogs.so";
constexpr const char* kNoCardId = "FFFFFFFF";
constexpr const char* kBoardCardId = "00000000";

// The first line and what follows it: a CR LF pair, a CR or a LF ends it.
std::string_view TakeLine(std::string_view text, std::string_view* rest) {
  const std::size_t end = text.find_first_of("\r\n");
  if (end == std::string_view::npos) {
    *rest = {};
    return text;
  }
  std::size_t next = end + 1;
  if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
  *rest = text.substr(next);
  return text.substr(0, end);
}

std::string Upper(std::string_view text) {
  std::string u(text);
  for (char& c : u) c = char(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

FglEncodeResult Fail(std::string message, int userText = IDS_FGL_RFID_FAILED) {
  return {false, std::move(message), userText};
}

// The lock record's three data blocks after 24 "F": the lock text of the Ultralight pages.
std::string LockText(const std::vector<cardenc::MadSectorRecord>& records, std::uint16_t lockAid, bool* found) {
  std::string text(24, 'F');
  *found = false;
  for (const auto& r : records) {
    if (r.aid != lockAid) continue;
    for (int b = 0; b < 3; ++b) text += r.blocks[std::size_t(b)];
    *found = true;
    break;
  }
  return text;
}

}  // namespace

FglEncodeResult FglEncodeMifare(FglState& z, std::string_view cardData) {
  drvutil::DebugTraceA("Start encoding Mifare RFID card");
  if (cardData.size() > kCardTextRoom) return Fail("Card data longer than 7000 characters", IDS_FGL_RFID_REJECTED);
  std::string_view rest;
  std::string_view header = TakeLine(cardData, &rest);
  if (header.substr(0, 9) == "LOCKDATA:") header = TakeLine(rest, &rest);
  const std::string marker = Upper(header);
  const bool directoryMode = marker == "MAD:" || marker == "MAD2:";
  const int cardType = z.opt.cardType;
  const std::size_t room = cardType == kFglClassic4K ? cardenc::kMaxMadRecords : 16;
  auto parsed = cardenc::ParseMadText(rest, {.directoryMode = directoryMode, .timeLox = false, .maxRecords = room});
  if (!parsed) return Fail("Card data rejected", IDS_FGL_RFID_REJECTED);
  std::vector<cardenc::MadSectorRecord>& records = *parsed;
  const cardenc::EncoderSettings settings = cardenc::LoadEncoderSettings(cardenc::DefaultEncoderSettingsFile());
  const bool visionline = z.opt.lockSystem == kVisionline;
  if (visionline && directoryMode) {
    for (auto& r : records) {
      if (r.aid != kLockAid) continue;
      if (!settings.keys.lockSectorKeyB) return Fail("The lock sector key is not set");
      r.aid = kVisionlineAid;
      if (!r.keyA.empty()) r.keyA = *settings.keys.lockSectorKeyB;
      if (!r.keyB.empty()) r.keyB = *settings.keys.lockSectorKeyB;
    }
  }
  bool lockFound = false;
  const std::string lockText = LockText(records, visionline ? kVisionlineAid : kLockAid, &lockFound);

  const auto address = FglLinkAddressOf(z.portName);
  if (!address) return Fail("No direct IP link to the printer", IDS_FGL_RFID_NO_LINK);
  const auto link = FglLink::Open(*address, kLinkOpenMs);
  if (!link) return Fail("The direct IP link did not open", IDS_FGL_RFID_NO_LINK);
  FglRfidCoder coder(*link, cardType);
  if (z.opt.printerSendsCardType) {
    if (const int asked = coder.AskCardType()) coder.SetFglCardType(asked);
  }
  const int type = coder.FglCardType();
  if (!lockFound && (type == kFglUltralight || type == kFglUltralightEv1Small))
    return Fail("No space on card for non-lock data");
  // lengths only: the lock text and the keys never reach a message or the trace
  const std::string note = "lock text of " + std::to_string(lockText.size()) + " characters\nEncode error: ";
  if (FglIsUltralight(type)) {
    if (cardenc::EncodeUltralightLockData(coder, lockText, cardData)) return {true, {}, 0};
    return Fail("Error: Could not encode UltraLight data: " + note + coder.TakeTransportError() + "\n");
  }
  if (type != kFglClassic1K && type != kFglClassic4K) return Fail({});
  cardenc::TransportTraits traits;
  traits.formatUnreadableDirectory = true;
  traits.everyRecordThroughDirectory = true;
  // not formatWithKeyB: a factory card's trailer leaves key B readable, and a readable key B
  // opens nothing, so the blank directory sector is opened with the transport key A
  traits.sizeFromCardType = true;
  cardenc::MadEncoder encoder(coder, settings.keys, traits);
  const auto size = type == kFglClassic4K ? cardenc::DirectorySize::K4 : cardenc::DirectorySize::K1;
  if (encoder.WriteMadSectors(size, directoryMode, records, true, 1)) return {true, {}, 0};
  return Fail("Error: Could not encode Mifare Classic data: " + note + encoder.TakeLastErrorText() + "\n");
}

PrnWord FglRfidEncode(PRNIO_SESSION* s, const PrnWord* parameter) {
  FglState& z = State(s);
  const auto* record = reinterpret_cast<const PRNIO_RFIDENCODE*>(parameter);
  if (!z.opt.rfidEncoder || !record) return 0;
  const char* text = FromPrnWord<const char>(record->data);
  const std::string_view data = text ? text : "";
  if (z.opt.smartBoard && data.size() <= kCardTextRoom) {
    z.smartBoardText = data;
    z.smartBoardPending = true;
    return 1;
  }
  const FglEncodeResult r = z.opt.smartBoard ? Fail("Card data longer than 7000 characters", IDS_FGL_RFID_REJECTED)
                                             : FglEncodeMifare(z, data);
  if (r.ok) return 1;
  drvutil::DebugTraceA("ERROR: Some encoding error happened: %s", r.message.c_str());
  std::this_thread::sleep_for(std::chrono::milliseconds(kVoidSettleMs));
  HBITMAP stamp = cardenc::MakeVoidTextBitmap();
  const PrnWord args[3] = {kVoidX, kVoidY, ToPrnWord(stamp)};
  if (stamp) {
    FglBitBlt(s, args);
    DeleteObject(stamp);
  }
  if (r.userText) {
    const std::string title = FglMessageText(fgltext::IDS_FGL_RFID_TITLE);
    const std::string why = FglMessageText(r.userText);
    HostAsk({.id = "DrvFgl.EncodeFailed", .title = title, .text = why, .detail = r.message});
  }
  return 0;
}

PrnWord FglServiceOperation(FglState& z, const std::intptr_t* record) {
  if (!record || record[0] != kCardIdOperation) return 0;
  char* out = reinterpret_cast<char*>(record[2]);
  const auto timeout = std::uint32_t(record[1]);
  if (timeout == 0xFFFFFFFFu || timeout == 0x7FFFFFFFu || z.opt.smartBoard) {
    // no card to wait for: the answer that asks the engine not to wait
    if (out) std::strcpy(out, z.opt.smartBoard ? kBoardCardId : kNoCardId);
    return 1;
  }
  const auto address = FglLinkAddressOf(z.portName);
  if (!address) return 0;
  const auto link = FglLink::Open(*address, int(timeout));
  if (!link) return 0;
  FglRfidCoder coder(*link, z.opt.cardType);
  const std::string serial = coder.CardSerial(int(timeout));
  if (out) std::memcpy(out, serial.c_str(), serial.size() + 1);
  return PrnWord(serial.size());
}

namespace {
void PanelRefused(int text) {
  const std::string title = FglMessageText(fgltext::IDS_FGL_PANEL_ERROR), why = FglMessageText(text);
  HostAsk({.id = "DrvFgl.ServicePanel", .title = title, .text = why, .detail = {}});
}

void RunServicePanel(FglState& z, PrnWord owner) {
  const auto address = z.opt.smartBoard ? std::nullopt : FglLinkAddressOf(z.portName);
  if (!address) return PanelRefused(fgltext::IDS_FGL_PANEL_NO_LINK);
  const auto link = FglLink::Open(*address, kLinkOpenMs);
  if (!link) return PanelRefused(fgltext::IDS_FGL_PANEL_NOT_OPENED);
  if (!DriverHasScreen()) return;
  using Show = PrnWord (*)(FglState&, FglLink&, const char*, PrnWord);
  const auto show = reinterpret_cast<Show>(DriverDialogsEntry(kPanelDialogs, "FglDialogs_ServicePanel"));
  const std::string text = address->host + ":" + std::to_string(address->port);
  if (show) show(z, *link, text.c_str(), owner);
}
}  // namespace

PrnWord FglRfidService(PRNIO_SESSION* s, PrnWord* record) {
  if (!record) return 0;
  switch (int(record[1] & 0xFF)) {
    case kServiceVersion:
      return kServiceVersionAnswer;
    case kServiceReady:
      return 1;
    case kServicePanel:
      record[3] = ToPrnWord(s);
      RunServicePanel(State(s), record[2]);
      return 0;
    default:
      return 0;
  }
}
