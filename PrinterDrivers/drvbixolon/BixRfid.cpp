#include "PrinterDrivers/drvbixolon/BixRfid.h"

#include <cctype>

#include "PrinterDrivers/drvbixolon/BixFormat.h"

namespace {

constexpr int kEpcFirstByte = 4;   // the EPC after the stored CRC and PC words
constexpr int kEpcLastByte = 66;   // 496 bits of EPC, the most a Gen 2 tag addresses
constexpr std::size_t kWordDigits = 4, kWordCharacters = 2;
constexpr int kLockAfter = 1, kUnlockBefore = 2;

bool HexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

BixRfidCommands BuildRfidCommands(const BixRfidRecord& r) {
  BixRfidCommands out;
  std::string data;
  if (!r.content.empty()) {
    if (r.hex) {
      for (char c : r.content) {
        if (c == ' ' || c == '-' || c == ':') continue;  // the separators between pairs
        if (!HexDigit(c)) {
          out.error = "RFID hex data holds a character that is no hex digit";
          return out;
        }
        data += char(std::toupper(static_cast<unsigned char>(c)));
      }
      if (data.size() % 2) {
        out.error = "RFID hex data has an odd count of digits";
        return out;
      }
      // a last half word is filled with zero bits: the tag writes whole 16-bit words
      if (data.size() % kWordDigits) data += "00";
    } else {
      if (r.content.find_first_of("'\r\n") != std::string::npos) {
        out.error = "RFID text holds a quote or a line end";
        return out;
      }
      data = r.content;
      if (data.size() % kWordCharacters) data += "0";
    }
  }
  const int startByte = r.startBlock * 2 + kEpcFirstByte;
  const int length = int(r.hex ? data.size() / 2 : data.size());
  if (r.startBlock < 0 || startByte + length > kEpcLastByte) {
    out.error = "RFID data does not fit the tag's EPC memory";
    return out;
  }
  const bool password = r.accessPassword != 0 || r.killPassword != 0;
  const std::string passwords =
      BixFmt(">RFZ,'00000000,00000000,%08X,%08X'", unsigned(r.accessPassword), unsigned(r.killPassword));
  bool passwordSent = false;
  auto sendPassword = [&] {
    if (!passwordSent) out.lines.push_back(passwords);
    passwordSent = true;
  };
  if (password) sendPassword();
  if (r.writeProtect & kUnlockBefore) {
    sendPassword();
    out.lines.push_back(">RFUL");
  }
  if (!data.empty()) out.lines.push_back(BixFmt(">RFW,%c,%d,%d,'", r.hex ? 'H' : 'A', startByte, length) + data + "'");
  if (r.writeProtect & kLockAfter) {
    sendPassword();
    out.lines.push_back(">RFLK");
  }
  return out;
}
