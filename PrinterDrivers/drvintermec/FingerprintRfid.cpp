// RFID: the set-up lines of a job and the tag commands of a label, from the engine's RFID
// record. The access password goes to the printer only; traces never show it.
#include <cstdio>
#include <cstring>

#include "PrinterDrivers/drvintermec/FingerprintDriver.h"
#include "PrinterDrivers/framework/DriverRecords.h"

namespace {

constexpr std::uint8_t kTagEpcGen2 = 48;
using rfidencode::kAccessPassword, rfidencode::kLabelRetries, rfidencode::kRetries, rfidencode::kTagAdjust,
    rfidencode::kVoidText, rfidencode::kVoidTextBytes, rfidencode::kWritePassword;
enum RfidRequest : int { kRanges = 1, kLimits = 3, kWindow = 4, kDefaults = 6, kPrints = 8, kSettings = 9 };
constexpr PrnWord kRangesAnswer = 9, kLimitsAnswer = 209, kNoWindow = -1;
constexpr std::uint8_t kLock = 1, kUnlock = 2;

std::uint32_t LittleEndianWord(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

}  // namespace

int FpWriteRfidSetup(TextPrinterSession* s) {
  FpState& z = Fp(s);
  if (!FpLine(s, "SETUP \"RFID,ON\"")) return 0;
  if (z.rfidRetries != INT_MAX && !FpLine(s, "SETUP \"RFID,ON,RETRIES," + std::to_string(z.rfidRetries) + "\""))
    return 0;
  if (z.rfidTagAdjust != INT_MAX &&
      !FpLine(s, "SETUP \"RFID,ON,TAGADJUST," + std::to_string(z.rfidTagAdjust) + "\""))
    return 0;
  // the void text is a value inside a SETUP string: its quotes cannot end it
  std::string voidText;
  for (char c : z.rfidVoidText)
    if (c != '"' && static_cast<unsigned char>(c) >= 0x20) voidText += c;
  if (!voidText.empty() && !FpLine(s, "SETUP \"RFID,ON,VOIDTEXT," + voidText + "\"")) return 0;
  return 1;
}

PrnWord FpRfidRequest(PRNIO_SESSION* s, PrnWord parameter) {
  const auto* words = FromPrnWord<const PrnWord>(parameter);
  FpState* z = FpOf(s);
  if (!words || !z) return prnanswer::kNo;
  auto* record = FromPrnWord<PRNIO_RFIDENCODE>(words[0]);
  switch (int(words[1] & 0xFF)) {
    case kRanges: return kRangesAnswer;
    case kLimits: return kLimitsAnswer;
    case kWindow: return kNoWindow;
    case kDefaults:
      if (!record) return prnanswer::kNo;
      record->tagType = kTagEpcGen2;
      record->firstBlock = record->writeProtect = 0;
      record->antennaCentre = record->chipCentre = 0;
      // the retries, power and passwords; the data format and the content stay
      std::memset(record->options + kRetries, 0, std::size_t(kWritePassword + 4 - kRetries));
      record->options[kRetries] = 1;
      record->options[kLabelRetries] = 1;
      return prnanswer::kYes;
    case kPrints: return prnanswer::kYes;
    case kSettings:
      if (record && record->options[kLabelRetries] != 0) {
        z->rfidRetries = record->options[kLabelRetries];
        char text[kVoidTextBytes + 1] = {};
        std::memcpy(text, record->options + kVoidText, kVoidTextBytes);
        z->rfidVoidText = text;
        z->rfidTagAdjust = std::int32_t(LittleEndianWord(record->options + kTagAdjust));
      }
      return prnanswer::kNo;
    default: return prnanswer::kNo;
  }
}

PrnWord FpRfidTag(PRNIO_SESSION* s, PrnWord parameter) {
  const auto* record = FromPrnWord<const PRNIO_RFIDENCODE>(parameter);
  FpState* z = FpOf(s);
  if (!record || !z) return prnanswer::kNo;
  auto* t = AsTextPrinter(s);
  std::string data = record->data ? FromPrnWord<const char>(record->data) : "";
  if (data.empty()) return prnanswer::kNo;
  for (char c : data)
    if (c == '"' || static_cast<unsigned char>(c) < 0x20) {
      DriverTrace("RFID data holds a character a tag command cannot carry: refused");
      return prnanswer::kNo;
    }
  if (!FpSetInputMode(t, 1)) return prnanswer::kNo;
  const int format = record->hexData;
  const std::string field = format ? std::string("TAGFIELD @EPC")
                                   : "TAGFIELD \"@USER\"," + std::to_string(record->firstBlock * 2 + 4) + "," +
                                         std::to_string(data.size() / 2);
  if (!FpLine(t, field)) return prnanswer::kNo;
  if (record->writeProtect == kLock || record->writeProtect == kUnlock) {
    char password[9];
    std::snprintf(password, sizeof password, "%08X", LittleEndianWord(record->options + kAccessPassword));
    DriverTrace("RFID tag %s with its access password", record->writeProtect == kLock ? "locked" : "unlocked");
    if (!FpLine(t, std::string("TAGPROTECT \"") + (record->writeProtect == kLock ? "LOCK" : "UNLOCK") + "\",\"" +
                       password + "\""))
      return prnanswer::kNo;
  }
  if (format == 0 && data.size() % 2) data += "0";
  if (!FpLine(t, format == 0 ? "TAGFORMAT \"ASCII\"" : format == 1 ? "TAGFORMAT \"HEX\"" : "TAGFORMAT \"EPC-HEX96\""))
    return prnanswer::kNo;
  return FpLine(t, "TAGWRITE \"" + data + "\"") ? prnanswer::kYes : prnanswer::kNo;
}
