// The engine's measuring calls for printer barcodes and fonts: a barcode's width and height
// with its human-readable line, a text's size in a printer or TrueType font, and the screen
// font that stands for a printer font.
#include <algorithm>
#include <string>
#include <vector>

#include "PrinterDrivers/drvautonics/RingBarcodeData.h"
#include "PrinterDrivers/drvautonics/RingDriver.h"
#include "PrinterDrivers/drvautonics/RingHumanReadable.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "platform/WinMath.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"
#include "platform/text/Codepage.h"

namespace {

constexpr int kWidthBase = kRingSizeCode.width, kHeightBase = kRingSizeCode.height, kPitchBase = kRingSizeCode.pitch,
              kRatioBase = kRingSizeCode.ratio;
constexpr int kUnderline = 0x1008, kBoldItalic = 0x1004;
constexpr int kBoldWeight = 700, kNormalWeight = 400;
constexpr int kTrueTypeCodeShift = 8;

int RatioFigure(int ratioCode) {
  switch (ratioCode) {
    case 201:
      return 25;
    case 202:
      return 20;
    default:
      return 30;
  }
}

// The bar types whose length the engine measures for the printer.
constexpr bartype::Code kEngineMeasures[] = {
    bartype::Codabar,      bartype::Code39,   bartype::Interleaved25, bartype::Ean13, bartype::Ean8,
    bartype::Industrial25, bartype::Matrix25, bartype::Code128,       bartype::UpcA,  bartype::UpcE,
    bartype::Ean128,       bartype::Code93,   bartype::Code39Mod10,
};
bool EngineMeasures(int type) {
  for (bartype::Code t : kEngineMeasures)
    if (t == type) return true;
  return false;
}

void SetFace(LOGFONTW& lf, const std::u16string& face) {
  const std::size_t n = std::min<std::size_t>(face.size(), LF_FACESIZE - 1);
  for (std::size_t i = 0; i < n; ++i) lf.lfFaceName[i] = WCHAR(face[i]);
  lf.lfFaceName[n] = 0;
}

int Escapement(int rotation) { return rotation >= 1 && rotation <= 3 ? (4 - rotation) * 900 : 0; }

// The text's lines: each ends at "\r" or the text's end; the "\r" and "\n" after an end are
// passed over, so blank lines add nothing; the first line counts even when empty.
std::vector<std::string> Lines(const char* text) {
  std::vector<std::string> lines(1);
  const std::string t = text ? text : "";
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] != '\r') {
      lines.back() += t[i];
      continue;
    }
    while (i + 1 < t.size() && (t[i + 1] == '\r' || t[i + 1] == '\n')) ++i;
    if (i + 1 < t.size()) lines.emplace_back();
  }
  return lines;
}

HFONT MakeFont(RingState& z, int fontAndSize, int widthCode, int heightCode, int style, int rotation, bool measuring) {
  const int id = fontAndSize & 0xFF;
  LOGFONTW lf;
  lf.lfEscapement = lf.lfOrientation = Escapement(rotation);
  lf.lfUnderline = (style & kUnderline) == kUnderline ? 1 : 0;
  if (id >= kRingFirstTrueTypeFont) {
    const int points = fontAndSize >> kTrueTypeCodeShift;
    const int m = heightCode == kHeightBase || (heightCode & kRingSizeCode.sizeFlag) ? 1 : heightCode - kHeightBase;
    lf.lfHeight = -(points * 254 / 72 * m);
    lf.lfWeight = kNormalWeight;
    const std::size_t slot = std::size_t(id - kRingFirstTrueTypeFont);
    if (slot < z.trueType.size()) SetFace(lf, plat::Utf8ToUtf16(z.trueType[slot].name));
    return CreateFontIndirectW(&lf);
  }
  const RingFont f = RingFindFont(z.fonts, id);
  int width = 0, height = 0;
  std::u16string face = u"Courier New";
  if (f.bitmap) {
    const RingMagnifications m = RingFixedFontMagnifications(z, f, widthCode, heightCode);
    width = m.x * f.width;
    height = m.y * f.height * (100 + f.spacing) / 100;
  } else {
    width = RingSizeOf(widthCode, kWidthBase);
    if (!f.outline) width /= 2;
    height = RingSizeOf(heightCode, kHeightBase);
    if (f.scalable) {
      face = u"Arial";
      if ((style & kBoldItalic) == kBoldItalic) {
        lf.lfItalic = 1;
        width = plat::MulDiv(width, 115, 100);
      }
    }
  }
  if (!measuring) {
    if (f.kanji == 1) face = u"\uFF2D\uFF33 \u660E\u671D";  // MS Mincho's Japanese name
    else if (f.kanji == 2) face = u"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF";  // MS Gothic's
    else if (f.ank) face = u"MS UI Gothic";
  }
  width = RingDotsToUnits(z, width), height = RingDotsToUnits(z, height);
  if (!f.bitmap && z.opt.smallFonts) width = RingDotsToUnits(z, width), height = RingDotsToUnits(z, height);
  lf.lfWidth = width;
  lf.lfHeight = height;
  lf.lfWeight = kBoldWeight;
  SetFace(lf, face);
  return CreateFontIndirectW(&lf);
}

// A device context to measure in: the caller's, else one of the screen's made for it.
class MeasuringDc {
 public:
  explicit MeasuringDc(HDC given)
      : made_(given ? nullptr : CreateCompatibleDC(nullptr)), dc_(given ? given : made_.get()) {}
  HDC get() const { return dc_; }

 private:
  plat::gdi::OwnedDC made_;
  HDC dc_;
};

SIZE Extent(HDC dc, const std::u16string& text) {
  SIZE size{};
  if (dc && !text.empty())
    GetTextExtentPoint32W(dc, reinterpret_cast<const WCHAR*>(text.c_str()), int(text.size()), &size);
  return size;
}

}  // namespace

RingMagnifications RingFixedFontMagnifications(const RingState& z, const RingFont& font, int widthCode,
                                               int heightCode) {
  const bool directWidth = (widthCode & kRingSizeCode.sizeFlag) != 0;
  const bool directHeight = (heightCode & kRingSizeCode.sizeFlag) != 0;
  auto nearest = [&](int code, int cellDots) {
    const int dots = RingUnitsToDots(z, RingSizeOf(code, 0));
    return std::clamp(cellDots > 0 ? (dots + cellDots / 2) / cellDots : 1, 1, 99);
  };
  RingMagnifications m;
  m.y = directHeight ? nearest(heightCode, font.height) : heightCode - kHeightBase;
  m.x = directWidth ? nearest(widthCode, font.width) : widthCode - kWidthBase;
  if (directHeight && !directWidth && m.x <= 0) m.x = m.y;
  return m;
}

PrnWord RingBarcodeWidth(PRNIO_SESSION* s, const PrnWord* a) {
  RingState& z = State(s);
  const int type = int(a[0]), ratioCode = int(a[1]), widthCode = int(a[2]);
  if (!EngineMeasures(type) || !RingHasServer(z)) return 0;
  const int narrow = RingBarWidths(z.opt.resolution, ratioCode - kRatioBase, widthCode - kWidthBase, type).first;
  const char* data = FromPrnWord<const char>(a[4]);
  tagBCLENGTH request{};
  request.type = type;
  request.moduleWidth = narrow;
  request.value = RatioFigure(ratioCode);
  request.data = data ? data : "";
  int width = int(RingServe(z, SRV_BarcodeLength, ToPrnWord(&request)));
  if (z.rotationValue <= 3) width = RingDotsToUnits(z, width);
  if (type == bartype::UpcA) width = plat::MulDiv(width, 105, 100);
  if (type == bartype::UpcE) width = plat::MulDiv(width, 113, 100);
  return PrnWord(width);
}

PrnWord RingBarcodeHeight(PRNIO_SESSION* s, const PrnWord* a) {
  const RingState& z = State(s);
  const int base = int(a[0]), sizeCode = int(a[1]), rows = int(a[2]);
  if (rows) {
    const RingReadableFont f = RingHumanReadableFont(z, z.barcodeWidth, z.barcodeType);
    return PrnWord(base + RingDotsToUnits(z, rows * f.height + 2));
  }
  if (z.barcodeType == bartype::Ean13 || z.barcodeType == bartype::Ean8)
    return PrnWord(base + RingDotsToUnits(z, (sizeCode - kWidthBase) * 5));
  return PrnWord(base);
}

PrnWord RingFieldCharStep(PRNIO_SESSION* s, const PrnWord* a) {
  RingState& z = State(s);
  const int id = int(a[1]) & 0xFF, widthCode = int(a[2]), heightCode = int(a[3]), pitch = int(a[7]) - kPitchBase;
  auto* out = FromPrnWord<SIZE>(a[5]);
  if (!out) return 1;
  const std::vector<std::string> lines = Lines(FromPrnWord<const char>(a[6]));
  const RingFont f = RingFindFont(z.fonts, id);
  const bool trueType = id >= kRingFirstTrueTypeFont;
  int width = 0, height = 0;
  if (!trueType && !f.scalable) {
    // fixed-size and outline fonts: their cells
    for (const std::string& line : lines) {
      const int n = int(line.size());
      int w = 0, h = 0;
      if (f.bitmap) {
        const RingMagnifications m = RingFixedFontMagnifications(z, f, widthCode, heightCode);
        w = n * m.x * f.width + std::max(n - 1, 0) * pitch;
        h = m.y * f.height * (100 + f.spacing) / 100;
      } else {
        w = n * RingSizeOf(widthCode, kHeightBase) + std::max(n - 1, 0) * pitch;
        h = RingSizeOf(heightCode, kHeightBase);
      }
      w = RingDotsToUnits(z, w), h = RingDotsToUnits(z, h);
      if (!f.bitmap && z.opt.smallFonts) w = RingDotsToUnits(z, w), h = RingDotsToUnits(z, h);
      if (f.kanji) w /= 2;
      width = std::max(width, w);
      height += h;
    }
    out->cx = width;
    out->cy = height;
    return 1;
  }
  MeasuringDc dc(FromPrnWord<std::remove_pointer_t<HDC>>(a[0]));
  const plat::gdi::OwnedFont font(trueType ? MakeFont(z, int(a[1]), kWidthBase + 1, kHeightBase + 1, 0, 0, true)
                                           : MakeFont(z, id, widthCode, heightCode, 0, 0, true));
  const plat::gdi::SelectedObject measuring(dc.get(), font);
  if (dc.get()) SetTextCharacterExtra(dc.get(), trueType ? 0 : pitch);
  for (const std::string& line : lines) {
    int w = 0, h = 0;
    if (trueType) {
      const std::u16string wide = plat::Utf8ToUtf16(line);
      for (char16_t c : wide) {
        const SIZE one = Extent(dc.get(), std::u16string(1, c));
        w += one.cx;
        h = std::max<int>(h, one.cy);
      }
      if (h == 0) h = Extent(dc.get(), u" ").cy;
      w += std::max(int(wide.size()) - 1, 0) * pitch;
    } else {
      std::u16string shown;
      for (unsigned char c : line) shown += char16_t(c < 32 ? c + 64 : c);
      w = Extent(dc.get(), shown).cx;
      h = plat::MulDiv(RingDotsToUnits(z, RingSizeOf(heightCode, kHeightBase)), 125, 100);
      if (z.opt.smallFonts) h = RingDotsToUnits(z, h);
    }
    width = std::max(width, w);
    height += h;
  }
  if (dc.get()) SetTextCharacterExtra(dc.get(), 0);
  if (trueType) {
    // the point size sizes a TrueType text: a size code is no magnification
    width *= (widthCode & kRingSizeCode.sizeFlag) ? 1 : widthCode - kWidthBase;
    height *= (heightCode & kRingSizeCode.sizeFlag) ? 1 : heightCode - kHeightBase;
  } else {
    width = plat::MulDiv(width, 103, 100);
  }
  out->cx = width;
  out->cy = height;
  return 1;
}

PrnWord RingFieldFont(PRNIO_SESSION* s, const PrnWord* a) {
  RingState& z = State(s);
  z.pointSize = int(a[2]) >> kTrueTypeCodeShift;
  return ToPrnWord(MakeFont(z, int(a[2]), int(a[3]), int(a[4]), int(a[5]), int(a[6]), false));
}
