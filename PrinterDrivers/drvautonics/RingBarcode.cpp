// Linear barcodes in the printer's own barcode commands: the definition (module widths,
// anchor, height, RING code) in the definition pass, the escaped data in the data pass; the
// human-readable line as a text field of its own in a printer font under the bars.
// Types the printer has no command for are answered as not printed, so that the engine
// draws them itself or fails the field.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "PrinterDrivers/drvautonics/RingBarcodeData.h"
#include "PrinterDrivers/drvautonics/RingDriver.h"
#include "PrinterDrivers/drvautonics/RingEncoding.h"
#include "PrinterDrivers/drvautonics/RingHumanReadable.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "platform/WinMath.h"
#include "platform/text/Codepage.h"

namespace {

constexpr std::size_t kCode39Chars = 149;
constexpr std::size_t kCode128Chars = 110;
constexpr int kMovePercent = 13;
constexpr unsigned kShiftJisCodePage = 932;
constexpr PrnWord kReadableMarker = 1561;  // the style word of a human-readable line
constexpr std::size_t kEan128ReadableBytes = 200;

struct BarType {
  bartype::Code type;
  int code;        // the RING code (without human-readable text where it differs)
  int codeWithHr;  // EAN-13 and EAN-8 carry their text in the code
  bool moduleWidths;
};
constexpr BarType kTypes[] = {
    {bartype::Codabar, 2, 2, true},  {bartype::Code39, 1, 1, true},   {bartype::Interleaved25, 5, 5, true},
    {bartype::Ean13, 6, 14, false},  {bartype::Ean8, 7, 15, false},   {bartype::Industrial25, 3, 3, true},
    {bartype::Matrix25, 4, 4, true}, {bartype::Code128, 8, 8, false}, {bartype::UpcA, 12, 12, false},
    {bartype::UpcE, 13, 13, false},  {bartype::Ean128, 8, 8, false},  {bartype::Code93, 9, 9, false},
};

const BarType* FindType(int type) {
  for (const BarType& t : kTypes)
    if (t.type == type) return &t;
  return nullptr;
}

bool Code128Family(int type) { return type == bartype::Code128 || type == bartype::Ean128; }

int WidthValue(const RingState& z, int type, int a4) {
  switch (type) {
    case bartype::Ean13:
    case bartype::Ean8:
    case bartype::UpcA:
    case bartype::UpcE:
      return std::min(a4, 4);
    case bartype::Code128:
    case bartype::Ean128:
      return std::min(a4, z.opt.resolution == 80 ? 6 : 7);
    case bartype::Code93:
      return std::min(a4, 6);
    default:
      return 0;
  }
}

char LowerStartStop(char c) { return char(c >= 'A' && c <= 'D' ? c + 32 : c); }
bool StartStop(char c) { return (c >= 'A' && c <= 'D') || (c >= 'a' && c <= 'd'); }

std::string Prepared(RingState& z, int type, std::string data) {
  switch (type) {
    case bartype::Codabar:
      if (data.empty() || !StartStop(data.front()))
        data.insert(data.begin(), 'a');
      else
        data.front() = LowerStartStop(data.front());
      if (data.size() < 2 || !StartStop(data.back()))
        data += 'a';
      else
        data.back() = LowerStartStop(data.back());
      return data;
    case bartype::Code39: {
      data.resize(std::min(data.size(), kCode39Chars));
      data.erase(std::remove(data.begin(), data.end(), '*'), data.end());
      return z.opt.noCode39Stars ? data : "*" + data + "*";
    }
    case bartype::UpcE:
      if (data.size() >= 7 && RingHasServer(z)) {
        std::string digits = data;
        const int check = int(RingServe(z, SRV_UpcECheckDigit, ToPrnWord(digits.c_str())));
        data.resize(7);
        data += char(check < 10 ? '0' + check : check);
      }
      return data;
    default:
      return data;
  }
}

// EAN-8 symbols sit 13 % of their length off the field's box.
PrnRect MovedForEan8(PrnRect r, int rotation) {
  const int dx = plat::MulDiv(r.right - r.left, kMovePercent, 100);
  const int dy = plat::MulDiv(r.bottom - r.top, kMovePercent, 100);
  int mx = 0, my = 0;
  if (rotation == 0) mx = -std::min(dx, std::max(int(r.left), 0));
  if (rotation == 2) mx = dx;
  if (rotation == 1) my = -std::min(dy, std::max(int(r.top), 0));
  if (rotation == 3) my = dy;
  r.left += mx, r.right += mx, r.top += my, r.bottom += my;
  return r;
}

// Code 128 data as the printer takes it, from the engine's symbol characters; false when
// the engine cannot make a symbol of the data (too long for its answer).
bool Code128Data(RingState& z, const std::string& data, bool gs1, std::string* out) {
  if (!RingHasServer(z)) {
    *out = data;
    return true;
  }
  if (data.size() > kCode128Chars) return false;
  const std::optional<std::vector<Code128Token>> tokens = AskCode128Tokens(z.session, data, gs1);
  if (!tokens) return false;
  *out = RingCode128Text(*tokens, z.opt.mod103);
  return true;
}

// The human-readable text: for GS1-128 the engine's form with the identifiers in
// parentheses; Code 128 function codes left out, 0xBC taking the next byte as it stands.
std::string ReadableText(RingState& z, int type, const std::string& data, bool gs1) {
  if (!Code128Family(type)) return data;
  std::string text = data;
  if (gs1 && RingHasServer(z)) {
    std::string buffer(kEan128ReadableBytes + 1, '\0');
    std::memcpy(buffer.data(), data.data(), std::min(data.size(), kEan128ReadableBytes));
    RingServe(z, SRV_Ean128Readable, ToPrnWord(buffer.data()));
    text = buffer.c_str();
  }
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == 0xBC && i + 1 < text.size()) {
      out += text[++i];
      continue;
    }
    if ((c >= 0xAA && c <= 0xAC) || (c >= 0xAE && c <= 0xB2) || (c >= 0xB9 && c <= 0xBB)) continue;
    out += char(c);
  }
  return out;
}

}  // namespace

PrnWord RingBarcode(PRNIO_SESSION* s, const PrnWord* a) {
  RingState& z = State(s);
  const std::string attributes = std::move(z.attributeText);
  z.attributeText.clear();
  const auto* rectIn = FromPrnWord<const PrnRect>(a[0]);
  const int type = int(a[1]);
  if (rectIn && RingTwoDimensionalType(type)) {
    const char* text = FromPrnWord<const char>(a[7]);
    std::string name, data = text ? text : "";
    if (RingFieldNameText(z, &name)) data = name;
    return RingTwoDimensional(z, *rectIn, a, data);
  }
  const BarType* bar = FindType(type);
  // not printed here: the engine draws the symbol itself or fails the field
  if (!rectIn || !bar) return 0;
  // the printer writes the digits of EAN and UPC itself; the others get a text line
  const bool humanReadable = a[5] != 0 && RingHumanReadableType(type);
  const char* dataIn = FromPrnWord<const char>(a[7]);
  std::string data = dataIn ? dataIn : "";
  std::string name;
  const bool byName = RingFieldNameText(z, &name);
  if (byName) data = name;
  const int rotation = int(a[6]) >= 0 && int(a[6]) <= 3 ? int(a[6]) : 0;
  const bool variable = z.fieldMode;
  const bool counted = z.counterNext;
  const RingCounterBlock counter = z.counter;
  z.fieldMode = z.counterNext = false;
  if (counted) z.fourArgumentPrint = true;
  z.fieldPrinted = true;
  const int n = ++z.fieldCounter;
  PrnRect rect = *rectIn;
  if (!byName) {
    data = Prepared(z, type, std::move(data));
    if (type == bartype::Ean8) rect = MovedForEan8(rect, rotation);
  }
  data = RingExpandText(z, data);
  const std::string readable = humanReadable ? ReadableText(z, type, data, a[8] != 0) : std::string();
  std::string sent;
  if (Code128Family(type) && !byName) {
    if (!Code128Data(z, data, type == bartype::Ean128 || a[8], &sent)) return 0;
  } else {
    RingEscapeInput in;
    in.counter = counted;
    in.attributes = attributes;
    in.barcodeType = type;
    in.raw = byName;
    in.shiftJis = plat::AnsiCodePage() == kShiftJisCodePage;
    in.noKanji = z.opt.noKanji;
    sent = RingEscapeData(data, in);
  }
  if (RingFieldDefinitionNow(z, 2, n, variable, rect)) {
    RingSelectHeadFormat(z);
    RingSendCommand(z, "FAG", 1, rotation);
    if (bar->moduleWidths) {
      const auto [narrow, wide] = RingBarWidths(z.opt.resolution, int(a[2]), int(a[3]), type);
      RingSendCommand(z, "BDN", 2, narrow, {std::to_string(wide)});
    }
    int x = 0, y = 0;
    RingRectCorner(rect, rotation, &x, &y);
    const int code = type == bartype::Code128 || type == bartype::Ean128 ? (z.opt.mod103 ? 28 : 8)
                                                                         : (a[5] ? bar->codeWithHr : bar->code);
    std::string line = std::string(counted ? "SBF(" : "BFL(") + std::to_string(n) + "," + RingXPosition(z, x) + "," +
                       RingYPosition(z, y) + "," + std::to_string(WidthValue(z, type, int(a[3]))) + "," +
                       std::to_string(code) + "," + RingPosition(z, RingUnitsToDots(z, int(a[4])));
    if (counted) {
      const int step = int(counter.word[2]);
      line += std::string(",") + (step > 0 ? "+" : "-") + "," + std::to_string(std::abs(step));
    }
    RingSendText(z, line + ")\r\n");
  }
  // the line under the bars: a text field of its own, numbered after the barcode, variable
  // and counted as the barcode is
  PrnWord text[10] = {};
  PrnRect textRect{};
  const int textN = n + 1;
  if (humanReadable) {
    ++z.fieldCounter;
    const RingReadableFont f = RingHumanReadableFont(z, int(a[3]), type);
    textRect = RingHumanReadableRect(f, int(readable.size()), rotation, rect);
    text[2] = 0;
    text[3] = kReadableMarker;
    text[4] = PrnWord(kRingSizeCode.width + f.xMultiplier);
    text[5] = PrnWord(kRingSizeCode.height + f.yMultiplier);
    text[6] = PrnWord(f.font);
    text[7] = PrnWord(rotation);
    text[8] = PrnWord(kRingSizeCode.pitch + f.spacing);
    if (RingFieldDefinitionNow(z, 1, textN, variable, textRect)) RingTextDefinition(z, textRect, text, textN, counted);
  }
  if (RingFieldDataNow(z, 2, n, variable, rect) && !sent.empty()) {
    RingSelectHeadFormat(z);
    RingSendText(z, "DAT(" + std::to_string(n) + "," + sent + ")\r\n");
  }
  if (humanReadable && RingFieldDataNow(z, 1, textN, variable, textRect) && !readable.empty()) {
    RingEscapeInput in;
    in.counter = counted;
    in.attributes = attributes;
    in.raw = byName;
    in.noKanji = z.opt.noKanji;
    RingSelectHeadFormat(z);
    RingSendText(z, "DAT(" + std::to_string(textN) + "," +
                        RingEscapeData(RingFilterFontChars(int(text[6]), readable), in) + ")\r\n");
  }
  return 1;
}
