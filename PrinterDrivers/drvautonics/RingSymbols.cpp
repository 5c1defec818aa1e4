// PDF417 and QR Code symbols in the printer's own commands, sent once per label before
// the data pass: the command, the data and the symbol's end marks.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>

#include "PrinterDrivers/drvautonics/RingBarcodeData.h"
#include "PrinterDrivers/drvautonics/RingDriver.h"
#include "modules/barcode/2DBarDll/QuickRespEnc/QuickRespEnc.h"

namespace {

constexpr int kPdf417 = 10, kQrCode = 14;
constexpr char kPdfEnd[] = "\x04\x04\x04\x04\x04\x04\x04\x04";
constexpr char kQrEnd[] = "@@@@@@@@\r\n";
constexpr std::size_t kQrMaxBytes = 7366;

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

// The data in the engine's segments (request 19 with the encoder's data block), each as
// its mode letter ("B" with its byte count) and its bytes, separated by ","; false when the
// engine gives none (no encoder, data it refuses).
bool EngineSegments(RingState& z, const std::string& data, int model, std::string* out) {
  if (data.empty() || data.size() > kQrMaxBytes) return false;
  std::string copy = data + '\0';  // the encoder's room for its end mark
  auto block = std::make_unique<tagQR_PARAMDATABLOCK>();
  block->model = model;
  block->data = copy.data();
  block->length = std::uint32_t(data.size());
  const int count = int(RingServe(z, SRV_HostRequest, ToPrnWord(block.get())));
  if (count <= 0 || count > int(std::size(block->segments))) return false;
  out->clear();
  for (int i = 0; i < count; ++i) {
    const QrSegmentRecord& seg = block->segments[i];
    if (!seg.data || seg.length == 0) return false;
    if (i) *out += ',';
    switch (seg.mode) {
      case 1:
        *out += 'A';
        break;
      case 2:
        *out += 'B' + FourDigits(seg.length);
        break;
      case 3:
        *out += 'K';
        break;
      default:
        *out += 'N';
        break;
    }
    out->append(seg.data, seg.length);
  }
  return true;
}

// `segments`: the engine's segmentation when the symbol needs one.
void SendQrCode(RingState& z, const PrnRect& r, int moduleWidth, int rotation, const std::string& data,
                std::uint32_t packed, bool hex, const std::string& segments) {
  const int model = int(packed & 0xFF), level = int((packed >> 8) & 0xFF), mode = int((packed >> 16) & 0xFF),
            version = int(packed >> 24);
  const bool segmented = NeedsSegmentation(packed);
  const int n = ++z.bitmapCount;
  RingSendCommand(z, "FAG", 1, rotation);
  std::string line = "QRC(" + std::to_string(n) + "," + Corner(z, r, rotation) + "," + std::to_string(moduleWidth) +
                     "," + (mode != 0 || segmented ? "2" : "1") + ",9," + std::to_string(level + 1) + ",64," +
                     std::to_string(model + 1);
  if (z.opt.fontSet != 2 && z.opt.fontSet != 4) line += "," + std::to_string(version);
  line += ")";
  static const char kSuffix[] = "NABK";
  if (mode >= 1 && mode <= 4) {
    line += kSuffix[mode - 1];
    if (mode == 3) line += FourDigits(data.size());
  }
  if (segmented)
    line += segments;
  else if (mode == 5)
    line += RingQrSegments(data);
  else if (hex && mode == 3) {
    const std::string bytes = HexBytes(data);
    line += FourDigits(bytes.size()) + bytes;
  } else {
    line += data;
  }
  RingSendText(z, line + kQrEnd);
}

}  // namespace

PrnWord RingTwoDimensional(RingState& z, const PrnRect& r, const PrnWord* a, const std::string& data) {
  const int rotation = int(a[6]) >= 0 && int(a[6]) <= 3 ? int(a[6]) : 0;
  // the field flags belong to this field, not to the next one
  z.fieldMode = z.counterNext = false;
  const auto packed = std::uint32_t(a[8]);
  std::string segments;
  // both passes answer alike: a symbol the engine would not segment is the engine's to draw
  if (int(a[1]) == kQrCode && NeedsSegmentation(packed) && !EngineSegments(z, data, int(packed & 0xFF), &segments))
    return 0;
  if (z.pass >= 2) {
    ++z.fieldCounter;
    return 1;
  }
  z.fieldPrinted = true;
  if (int(a[1]) == kPdf417) {
    SendPdf417(z, r, int(a[3]), int(a[4]), int(a[2]), rotation, data, int(a[8] & 0xFFFF));
    return 1;
  }
  SendQrCode(z, r, int(a[3]), rotation, data, packed, a[2] != 0, segments);
  return 1;
}

bool RingTwoDimensionalType(int type) { return type == kPdf417 || type == kQrCode; }
