// PDF417 and QR Code symbols in the printer's own commands, sent once per label before
// the data pass: the command, the data and the symbol's end marks.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>

#include "PrinterDrivers/drvautonics/RingBarcodeData.h"
#include "PrinterDrivers/drvautonics/RingDriver.h"

namespace {

constexpr int kPdf417 = 10, kQrCode = 14;
constexpr char kPdfEnd[] = "\x04\x04\x04\x04\x04\x04\x04\x04";
constexpr char kQrEnd[] = "@@@@@@@@\r\n";

std::string Corner(const RingState& z, const PrnRect& r, int rotation) {
  int x = 0, y = 0;
  RingRectCorner(r, rotation, &x, &y);
  return RingXPosition(z, x) + "," + RingYPosition(z, y);
}

int SendPdf417(RingState& z, const PrnRect& r, int moduleWidth, int moduleHeight, int level, int rotation,
               const std::string& data, int rows) {
  const int n = ++z.bitmapCount;
  RingSendCommand(z, "FAG", 1, rotation);
  const std::string head = "PDF(" + std::to_string(n) + "," + Corner(z, r, rotation) + "," +
                           std::to_string(moduleWidth) + "," + std::to_string(moduleHeight) + ",3," +
                           std::to_string(level) + ",," + std::to_string(rows) + ")";
  if (!RingSendText(z, head + data + kPdfEnd + "\r\n")) return 0;
  return RingSendCommand(z, "FAG", 1, 1);
}

std::string FourDigits(std::size_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "%04zu", v);
  return b;
}

// The hexadecimal text as bytes (CR and LF passed over, a pair that is not hexadecimal a
// zero byte).
std::string HexBytes(const std::string& text) {
  std::string digits;
  for (char c : text)
    if (c != '\r' && c != '\n') digits += c;
  std::string out;
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
    unsigned v = 0;
    if (std::sscanf(digits.substr(i, 2).c_str(), "%2x", &v) != 1 || !std::isxdigit(digits[i]) ||
        !std::isxdigit(digits[i + 1]))
      v = 0;
    out += char(v);
  }
  return out;
}

// Automatic character mode beyond model 1 wants the engine's segments.
bool NeedsSegmentation(std::uint32_t packed) { return ((packed >> 16) & 0xFF) == 0 && (packed & 0xFF) >= 1; }

// False when the symbol needs the engine's segmentation, which is not done here.
bool SendQrCode(RingState& z, const PrnRect& r, int moduleWidth, int rotation, const std::string& data,
                std::uint32_t packed, bool hex) {
  const int model = int(packed & 0xFF), level = int((packed >> 8) & 0xFF), mode = int((packed >> 16) & 0xFF),
            version = int(packed >> 24);
  if (NeedsSegmentation(packed)) return false;
  const int n = ++z.bitmapCount;
  RingSendCommand(z, "FAG", 1, rotation);
  std::string line = "QRC(" + std::to_string(n) + "," + Corner(z, r, rotation) + "," + std::to_string(moduleWidth) +
                     "," + (mode != 0 ? "2" : "1") + ",9," + std::to_string(level + 1) + ",64," +
                     std::to_string(model + 1);
  if (z.opt.fontSet != 2 && z.opt.fontSet != 4) line += "," + std::to_string(version);
  line += ")";
  static const char kSuffix[] = "NABK";
  if (mode >= 1 && mode <= 4) {
    line += kSuffix[mode - 1];
    if (mode == 3) line += FourDigits(data.size());
  }
  if (mode == 5)
    line += RingQrSegments(data);
  else if (hex && mode == 3) {
    const std::string bytes = HexBytes(data);
    line += FourDigits(bytes.size()) + bytes;
  } else {
    line += data;
  }
  RingSendText(z, line + kQrEnd);
  return true;
}

}  // namespace

PrnWord RingTwoDimensional(RingState& z, const PrnRect& r, const PrnWord* a, const std::string& data) {
  const int rotation = int(a[6]) >= 0 && int(a[6]) <= 3 ? int(a[6]) : 0;
  // the field flags belong to this field, not to the next one
  z.fieldMode = z.counterNext = false;
  const auto packed = std::uint32_t(a[8]);
  if (int(a[1]) == kQrCode && NeedsSegmentation(packed)) return 0;
  if (z.pass >= 2) {
    ++z.fieldCounter;
    return 1;
  }
  z.fieldPrinted = true;
  if (int(a[1]) == kPdf417) {
    SendPdf417(z, r, int(a[3]), int(a[4]), int(a[2]), rotation, data, int(a[8] & 0xFFFF));
    return 1;
  }
  return SendQrCode(z, r, int(a[3]), rotation, data, std::uint32_t(a[8]), a[2] != 0) ? 1 : 0;
}

bool RingTwoDimensionalType(int type) { return type == kPdf417 || type == kQrCode; }
