// Text fields in printer fonts and downloaded TrueType fonts: the field's definition in the
// definition pass, its data in the data pass.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "PrinterDrivers/drvautonics/RingDriver.h"
#include "PrinterDrivers/drvautonics/RingEncoding.h"
#include "platform/event/MessagePump.h"

namespace {

constexpr PrnWord kReversePrint = 0x8000;
constexpr int kWidthCodeBase = kRingSizeCode.width, kHeightCodeBase = kRingSizeCode.height,
              kPitchCodeBase = kRingSizeCode.pitch;
constexpr PrnWord kBoldItalicStyle = 0x1004;
constexpr int kTrueTypeFontOffset = 39;

// A scalable font's size from its code: a size in label units with bit 14, else code - base.
int ScalableSize(const RingState& z, int code, int base) {
  const int size = RingSizeOf(code, base);
  return z.opt.smallFonts ? size : RingUnitsToDots(z, size);
}

}  // namespace

void RingTextDefinition(RingState& z, const PrnRect& rect, const PrnWord* a, int n, bool counted) {
  const int rotation = int(a[7]) >= 0 && int(a[7]) <= 3 ? int(a[7]) : 0;
  const int fontId = int(a[6] & 0xFF);
  const RingFont font = RingFindFont(z.fonts, fontId);
  const bool trueType = fontId >= kRingFirstTrueTypeFont;
  const bool scalable = !trueType && !font.bitmap;
  RingSelectHeadFormat(z);
  RingSendCommand(z, "FAG", 1, rotation);
  int pitch = int(a[8]) - kPitchCodeBase;
  if (scalable && !z.opt.smallFonts) pitch = RingUnitsToDots(z, pitch);
  RingSendText(z, "PIT(" + RingPosition(z, pitch) + ")\r\n");
  RingSendCommand(z, "COL", 1, (a[2] & kReversePrint) ? 1 : 0);
  int x = 0, y = 0;
  RingRectCorner(rect, rotation, &x, &y);
  int printerFont = font.printerFont, xm = int(a[4]) - kWidthCodeBase, ym = int(a[5]) - kHeightCodeBase;
  std::string size;
  if (!trueType && !scalable) {
    const RingMagnifications m = RingFixedFontMagnifications(z, font, int(a[4]), int(a[5]));
    xm = m.x, ym = m.y;
  }
  if (trueType) {
    printerFont = fontId - kTrueTypeFontOffset;
    // the point size sizes the text: a size code is no magnification
    if (a[4] & kRingSizeCode.sizeFlag) xm = 1;
    if (a[5] & kRingSizeCode.sizeFlag) ym = 1;
    size = std::to_string(int(a[6] >> 8));
  } else if (scalable) {
    const int w = ScalableSize(z, int(a[4]), kHeightCodeBase);
    const int h = ScalableSize(z, int(a[5]), kHeightCodeBase);
    if (font.outline)
      RingSendCommand(z, "OFT", 2, w, {std::to_string(h)});
    else
      RingSendCommand(z, "SDZ", 3, w, {std::to_string(h), (a[3] & kBoldItalicStyle) == kBoldItalicStyle ? "20" : "0"});
    ++z.fontDownloads;
    ++z.scalableTexts;
    xm = ym = 1;
  }
  std::string line = std::string(counted ? "SCF(" : "CFL(") + std::to_string(n) + "," + RingXPosition(z, x) + "," +
                     RingYPosition(z, y) + "," + std::to_string(printerFont) + "," + std::to_string(xm) + "," +
                     std::to_string(ym);
  if (!size.empty()) line += "," + size;
  if (counted) {
    const int step = int(z.counter.word[2]);
    line += std::string(",") + (step > 0 ? "+" : "-") + "," + std::to_string(std::abs(step));
  }
  RingSendText(z, line + ")\r\n");
}

namespace {

// Option J turns a Kanji font's Shift-JIS text into JIS; option PC an ANSI text into the OEM
// code page (a TrueType font's UTF-8 text stays).
std::string Converted(const RingState& z, int fontId, std::string text) {
  if (z.opt.shiftJisToJis && RingFindFont(z.fonts, fontId).kanji) return RingShiftJisToJis(text);
  if (z.opt.ansiToPc && fontId < kRingFirstTrueTypeFont) return RingAnsiToOem(text);
  return text;
}

}  // namespace

PrnWord RingText(PRNIO_SESSION* s, const PrnWord* a) {
  RingState& z = State(s);
  const auto* rectIn = FromPrnWord<const PrnRect>(a[0]);
  const char* textIn = FromPrnWord<const char>(a[1]);
  if (!rectIn) return 1;
  const PrnRect rect = *rectIn;
  PrnWord args[10];
  std::copy(a, a + 10, args);
  std::string text = textIn ? textIn : "";
  const std::string attributes = std::move(z.attributeText);
  z.attributeText.clear();
  const int fontId = int(a[6] & 0xFF);
  z.pointSize = int(a[6] >> 8);
  if (text.empty()) {
    text = " ";
    args[2] &= ~kReversePrint;
  }
  std::string name;
  const bool byName = RingFieldNameText(z, &name);
  if (byName) text = name;
  text = Converted(z, fontId, std::move(text));
  const bool variable = z.fieldMode;
  const bool counted = z.counterNext;
  z.fieldMode = z.counterNext = false;
  if (counted) z.fourArgumentPrint = true;
  z.fieldPrinted = true;
  const int n = ++z.fieldCounter;
  if (RingFieldDefinitionNow(z, 1, n, variable, rect) && !text.empty()) RingTextDefinition(z, rect, args, n, counted);
  if (variable && !z.newFormat) RingUseFieldBox(z, 1, n, rect, true);
  if (z.pass >= 2 && (z.newFormat || variable) && (byName || !text.empty())) {
    if (!z.opt.noDelay) plat::DispatchPendingMessages();
    RingSelectHeadFormat(z);
    if (!byName) text = RingExpandText(z, text);
    RingEscapeInput in;
    in.counter = counted;
    in.attributes = attributes;
    in.raw = byName;
    // printer fonts of a Japanese session take Shift-JIS texts
    in.shiftJis = z.languageOffset == kRingJapanese && fontId < kRingFirstTrueTypeFont;
    in.noKanji = z.opt.noKanji;
    text = RingEscapeData(RingFilterFontChars(fontId, text), in);
    RingSendText(z, "DAT(" + std::to_string(n) + "," + text + ")\r\n");
  }
  return 1;
}
