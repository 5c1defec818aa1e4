// One line of field text fitted into the field box and drawn in device units, and the
// measures it is fitted with. The text is measured, spaced and drawn through the shared
// inline style codes, so that a box measured for a text fits the text drawn.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "PrinterDrivers/framework/DriverRecords.h"
#include "engine/core/fonts/TTfont.h"
#include "engine/label/model/Field.h"
#include "engine/label/drawing/FieldTextLine.h"
#include "engine/label/drawing/InlineTextOut.h"
#include "engine/label/model/Label.h"
#include "engine/printing/job/PrintLabel.h"
#include "platform/WinMath.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"

namespace {
constexpr int kNoSpacing = 400;
constexpr int kSubDriverField = 93;
constexpr int kSubDriverText = 85;
constexpr int kSubFieldName = 128;
constexpr int kSubPrinterFont = 51;
constexpr int kSubBitmapName = 149;
constexpr std::size_t kNameToDriverChars = 100;
constexpr int kBitmapNameChars = 260;
constexpr std::uint32_t kNeverStretch = 0x100;
constexpr std::uint32_t kWidthFromBox = 0x04;

bool Across(int rotation) { return rotation == 1 || rotation == 3; }
bool Italic(int style) { return (style & 0x1004) == 0x1004; }

void Direction(int rotation, int* dx, int* dy) {
  *dx = rotation == 0 ? 1 : rotation == 2 ? -1 : 0;
  *dy = rotation == 1 ? 1 : rotation == 3 ? -1 : 0;
}

int LastCharWidth(HDC dc, std::u16string_view text) {
  if (text.empty()) return 0;
  std::vector<int> own(text.size());
  inlinestyle::OwnWidths(dc, text, own.data());
  for (auto it = own.rbegin(); it != own.rend(); ++it)
    if (*it) return *it;
  return 0;
}

RECT Normalized(RECT r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}

int Magnitude(LONG height) { return height < 0 ? -height : height; }
LONG WithSign(LONG like, int magnitude) { return like < 0 ? -magnitude : magnitude; }
}  // namespace

std::u16string CField::BitmapNameForPrinter(const char16_t* suffix) {
  std::u16string name = rec_.name;
  if (name.empty()) {
    char16_t type[kBitmapNameChars + 1] = {};
    GetFieldTypeDisplayName(type);
    name = type;
    name += u"_Field";
    const std::string number = std::to_string(label_ ? label_->GetInternalFieldNummber(this) : 0);
    name.append(number.begin(), number.end());
    if (suffix && *suffix) {
      name += u'_';
      name += suffix;
    }
  }
  if (name.size() > kBitmapNameChars) name.resize(kBitmapNameChars);
  return name;
}

int CField::Field_SendBitmapToPrinter(const RECT& rect, HBITMAP bitmap, HDC dc, int newPicture, int mirror,
                                      int inverse, int ditherOption, int brightness, const char16_t* suffix) {
  if (!label_) return 0;
  std::u16string name = BitmapNameForPrinter(suffix);
  label_->GetPrinterName(name.data(), kSubBitmapName, 0);
  RECT at = rect;
  return label_->PrintJob().SendBitmapToPrinter(&at, bitmap, dc, newPicture, mirror, inverse, ditherOption,
                                                brightness);
}

void CField::CalcLengthOfText(HDC dc, int /*printerFont*/, int mode, const char16_t* text, int count, SIZE* smallest,
                              SIZE* size, int firstSizeCode, int styleWord) {
  if (!size) return;
  *size = SIZE{0, 0};
  if (!text || count <= 0) return;
  const std::u16string_view line(text, static_cast<std::size_t>(count));
  *size = inlinestyle::MeasureLine(dc, line, kNoSpacing);
  if (Italic(styleWord)) size->cx += LastCharWidth(dc, line) / 4;
  if (smallest && firstSizeCode != 0 && mode == 1) {
    smallest->cx = std::min(smallest->cx, size->cx);
    smallest->cy = std::min(smallest->cy, size->cy);
  }
}

void CField::MessureStringSize(HDC dc, int printerFont, const char16_t* text, SIZE* size, int spacing, int width,
                               int height, int style, int fontPage) {
  if (!size) return;
  *size = SIZE{0, 0};
  if (!text) return;
  if (printerFont && label_) {
    POINT p{0, 0};
    label_->myFieldCharStep(dc, printerFont, height, width, style, &p, text, spacing, fontPage);
    *size = SIZE{p.x, p.y};
    return;
  }
  CTTfont::ttStringLength(dc, size, text, spacing + kNoSpacing, 0);
}

SIZE CField::FindLargestFontThatFits(HDC dc, const char16_t* text, int count, int boxLength, int boxHeight,
                                     LOGFONTW* font, HFONT* newFont, HGDIOBJ* oldFont, int largestHeight,
                                     int* fitted) {
  SIZE size{0, 0};
  if (fitted) *fitted = 0;
  if (!font || !text || count <= 0) return size;
  const std::u16string_view line(text, static_cast<std::size_t>(count));
  auto measure = [&](int height) {
    LOGFONTW lf = *font;
    lf.lfHeight = WithSign(font->lfHeight, height);
    const plat::gdi::SelectedFont measuring(dc, lf);
    return inlinestyle::MeasureLine(dc, line, kNoSpacing);
  };
  auto fits = [&](SIZE s) { return s.cx < boxLength && s.cy < boxHeight; };
  int chosen = largestHeight;
  if (!fits(measure(largestHeight))) {
    chosen = Magnitude(font->lfHeight);
    for (int h = Magnitude(font->lfHeight) + 1; h <= largestHeight; ++h) {
      if (!fits(measure(h))) {
        chosen = h - 1;
        break;
      }
    }
    if (fitted) *fitted = 1;
  }
  font->lfHeight = WithSign(font->lfHeight, chosen);
  HFONT f = CreateFontIndirectW(font);
  HGDIOBJ old = SelectObject(dc, f);
  if (newFont) *newFont = f;
  if (oldFont) *oldFont = old;
  return inlinestyle::MeasureLine(dc, line, kNoSpacing);
}

void CField::DrawFixedSizeText(HDC dc, const FieldTextLine& l, LOGFONTW lf) {
  const plat::gdi::SelectedFont font(dc, lf);
  const int rotation = l.rotation & 3;
  const RECT box = Normalized(l.box);
  const int boxLength = Across(rotation) ? box.bottom - box.top : box.right - box.left;
  int n = l.count;
  for (; n > 0; --n) {
    const std::u16string_view line(l.text, static_cast<std::size_t>(n));
    const int length = inlinestyle::MeasureLine(dc, line, kNoSpacing).cx + l.spacing * (n - 1);
    const int over = length - boxLength;
    // A last character that sticks out by up to 30% of its width still counts as fitting.
    if (over * 10 <= LastCharWidth(dc, line) * 3) break;
  }
  if (n <= 0) return;
  int dx = 0, dy = 0;
  Direction(rotation, &dx, &dy);
  inlinestyle::DrawLine(dc, l.x, l.y, 0, nullptr, std::u16string_view(l.text, static_cast<std::size_t>(n)), nullptr,
                        dx, dy);
}

void CField::Display_MinMaxFontFitTextInField(HDC dc, const FieldTextLine& l, const RECT& box, POINT start,
                                              LOGFONTW lf, int largest) {
  const int rotation = l.rotation & 3;
  const int boxLength = Across(rotation) ? box.bottom - box.top : box.right - box.left;
  const int boxHeight = Across(rotation) ? box.right - box.left : box.bottom - box.top;
  const std::u16string_view line(l.text, static_cast<std::size_t>(l.count));
  SIZE size = inlinestyle::MeasureLine(dc, line, kNoSpacing);
  RECT clip{};
  CalcRealFieldRectangle(&clip, rotation, start.x, start.y, boxLength, boxHeight);
  HFONT fittedFont = nullptr;
  HGDIOBJ old = nullptr;
  if (boxLength > size.cx && largest > 0) {
    int fitted = 0;
    size = FindLargestFontThatFits(dc, l.text, l.count, boxLength, boxHeight, &lf, &fittedFont, &old, largest, &fitted);
    int x = start.x, y = start.y;
    ModifyStartPositionFromHorizontalAlignment(size, &box, rotation, l.horizontalAlignment, &x, &y);
    start = POINT{x, y};
  }
  std::vector<int> advances(line.size());
  inlinestyle::OwnWidths(dc, line, advances.data());
  int x = start.x, y = start.y;
  ModifyStartPositionFromVerticalAlignment(size, &box, rotation, l.verticalAlignment, &x, &y);
  MyExtTextOut(dc, x, y, ETO_CLIPPED, &clip, l.text, l.count, advances.data(), l.underline, l.highlight);
  if (fittedFont) {
    SelectObject(dc, old);
    DeleteObject(fittedFont);
  }
}

int CField::FieldTextOutCommon(HDC dc, const FieldTextLine& l) {
  const int answer = l.pointSize * 254 / 72;
  if (!dc || !l.text || l.count <= 0 || !label_) return answer;
  const int rotation = l.rotation & 3;
  const bool advanced = GetGraphicsMode(dc) == GM_ADVANCED;
  const int viewTurns = label_->Extra().viewRotation;
  const int escapementOffset = advanced && viewTurns >= 1 && viewTurns <= 3 ? 3600 - viewTurns * 900 : 0;
  LOGFONTW lf = l.font ? *l.font : LOGFONTW{};

  if (GetPropTextFontNeverChanges()) {
    if (escapementOffset) lf.lfEscapement = lf.lfOrientation = (escapementOffset + lf.lfOrientation) % 3600;
    DrawFixedSizeText(dc, l, lf);
    return answer;
  }

  const int saved = SaveDC(dc);
  char16_t face[LF_FACESIZE + 200] = {};
  if (CopyTrueTypeNameFromFieldRec(face) && face[0]) {
    const std::u16string name = CTTfont::StripOffCodePageInfo(face);
    std::fill(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), 0);
    std::copy_n(name.begin(), std::min<std::size_t>(name.size(), LF_FACESIZE - 1), lf.lfFaceName);
  }
  POINT corners[3] = {{l.box.left, l.box.top}, {l.box.right, l.box.bottom}, {l.x, l.y}};
  LPtoDP(dc, corners, 3);
  const RECT box = Normalized(RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y});
  POINT start = corners[2];
  if (l.printerFont) {
    label_->GetPrinterName(nullptr, kSubDriverField, l.driverField);
    std::u16string text = l.driverText ? l.driverText : u"";
    label_->GetPrinterName(text.data(), kSubDriverText, l.printerFont);
    std::u16string name(rec_.name, std::min<std::size_t>(std::char_traits<char16_t>::length(rec_.name),
                                                          kNameToDriverChars));
    label_->GetPrinterName(name.data(), kSubFieldName, 0);
    // The font record with the line's text, as every sub-code 51 carries it (the driver
    // host reads the word as the record's address).
    std::u16string line(l.text ? std::u16string_view(l.text, std::size_t(std::max(0, l.count))) : u"");
    line.push_back(u'\0');
    PRNIO_TEXTRECORD record = PRNIO_TEXTRECORD::Font(PrnWord(l.printerFont), PrnWord(l.widthCode),
                                                     PrnWord(l.heightCode), PrnWord(l.sizeValue), ToPrnWord(line.data()));
    label_->GetPrinterName(nullptr, kSubPrinterFont, reinterpret_cast<std::intptr_t>(&record));
  }

  // The font follows the mapping the box went through.
  SIZE viewportExtent{1, 1}, windowExtent{1, 1};
  GetViewportExtEx(dc, &viewportExtent);
  GetWindowExtEx(dc, &windowExtent);
  // Inline size changes are in tenths of a millimetre: they follow the same mapping.
  const double perX = double(std::abs(int(viewportExtent.cx))) / std::max(1, std::abs(int(windowExtent.cx)));
  const double perY = double(std::abs(int(viewportExtent.cy))) / std::max(1, std::abs(int(windowExtent.cy)));
  inlinestyle::SizeScaleScope sizes(Across(rotation) ? inlinestyle::SizeScale{perY, perX}
                                                     : inlinestyle::SizeScale{perX, perY});
  if (advanced) ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
  SetGraphicsMode(dc, GM_COMPATIBLE);
  SetMapMode(dc, MM_TEXT);
  SetWindowOrgEx(dc, 0, 0, nullptr);
  SetViewportOrgEx(dc, 0, 0, nullptr);
  if (advanced) lf.lfEscapement = lf.lfOrientation = (escapementOffset + lf.lfOrientation) % 3600;

  // A cache found for another text, box, font or fitting is no cache.
  std::size_t key = std::hash<std::u16string_view>()(std::u16string_view(l.text, std::size_t(l.count)));
  for (long v : {long(box.right - box.left), long(box.bottom - box.top), long(lf.lfHeight), long(lf.lfWidth),
                 long(lf.lfWeight), long(lf.lfItalic), long(l.rotation), long(l.spacing), long(l.styleFlags),
                 long(l.fitMode), long(l.fitFlags), long(l.styleWord), long(l.printerFont)})
    key = key * 1000003u ^ std::hash<long>()(v);
  key ^= std::hash<std::u16string_view>()(std::u16string_view(lf.lfFaceName));
  if (textScalingCached_ && key != scalingKey_) textScalingCached_ = 0;
  scalingKey_ = key;

  int drawValue = 1;
  if (textScalingCached_) {
    drawValue = scaling_[0];
    lf.lfWidth = scaling_[1];
    lf.lfHeight = scaling_[2];
  } else {
    const int vx = std::abs(int(viewportExtent.cx)), vy = std::abs(int(viewportExtent.cy));
    const int wx = std::max(1, std::abs(int(windowExtent.cx))), wy = std::max(1, std::abs(int(windowExtent.cy)));
    const bool across = Across(rotation);
    lf.lfHeight = plat::MulDiv(lf.lfHeight, across ? vx : vy, across ? wx : wy);
    lf.lfWidth = plat::MulDiv(lf.lfWidth, across ? vy : vx, across ? wy : wx);
  }
  plat::gdi::SelectedFont font(dc, lf);

  if (l.fitEnable && (l.fitFlags & 0x04) && l.fitMode != 7 && l.pointSize) {
    const int across = std::max(1, std::abs(int(windowExtent.cy)));
    Display_MinMaxFontFitTextInField(dc, l, box, start, lf, plat::MulDiv(answer, std::abs(int(viewportExtent.cy)), across));
    RestoreDC(dc, saved);
    return answer;
  }

  const int boxLength = Across(rotation) ? box.bottom - box.top : box.right - box.left;
  const int boxHeight = Across(rotation) ? box.right - box.left : box.bottom - box.top;
  const std::u16string_view line(l.text, static_cast<std::size_t>(l.count));
  const int count = l.count;
  SIZE size{0, 0};
  auto measure = [&] { CalcLengthOfText(dc, l.printerFont, 0, l.text, count, nullptr, &size, 0, l.styleWord); };
  measure();
  if (l.alignment == 2) AdjustStartPositionForAlignment(2, rotation, &box, &start, size.cx);
  int d = boxLength - size.cx;
  const bool neverStretch = (l.styleFlags & kNeverStretch) != 0;
  if (neverStretch && d > 0) d = 0;
  if (l.fitMode == 3 && (l.fitFlags & 0x02)) d = 0;

  if (!textScalingCached_) {
    const bool tooHigh = !neverStretch && size.cy > boxHeight + 1;
    if (std::abs(d) * 100 > size.cx * 19 || tooHigh) {
      drawValue = 0;
      const int height = std::max(1, Magnitude(lf.lfHeight));
      if (l.printerFont) {
        if (size.cy) lf.lfHeight = plat::MulDiv(lf.lfHeight, boxHeight, size.cy);
        if (size.cx) lf.lfWidth = plat::MulDiv(lf.lfWidth, boxLength, size.cx);
      } else {
        const int newHeight = std::max(1, height + (boxHeight - size.cy) * 80 / 100);
        lf.lfHeight = WithSign(lf.lfHeight, newHeight);
        lf.lfWidth = (l.styleFlags & kWidthFromBox) ? boxLength / count : plat::MulDiv(lf.lfWidth, newHeight, height);
      }
      font.Remake(lf);
      measure();
      const int average = std::max<LONG>(1, size.cx / count);
      int overflow = size.cx - boxLength;
      const bool far = overflow > 2 * average && overflow * 100 >= size.cx * 11;
      if (far) {
        const int percent = overflow * 100 / std::max<LONG>(1, size.cx);
        lf.lfHeight = WithSign(lf.lfHeight, Magnitude(lf.lfHeight) * 200 / (200 + 3 * percent));
        font.Remake(lf);
        measure();
        overflow = size.cx - boxLength;
      }
      // A text the height step left overflowing is narrowed as well, so it stays in its box.
      if (overflow > 0 || -overflow > 3 * average) {
        // Widen from half a box length per character while the text still fits.
        int width = std::max(1, boxLength / count / 2);
        lf.lfWidth = width;
        font.Remake(lf);
        measure();
        for (;;) {
          LOGFONTW wider = lf;
          wider.lfWidth = width + 1;
          font.Remake(wider);
          SIZE next{0, 0};
          CalcLengthOfText(dc, l.printerFont, 0, l.text, count, nullptr, &next, 0, l.styleWord);
          if (next.cx > boxLength || (boxLength - next.cx) / count < 1 || width > boxLength) {
            if (next.cx <= boxLength) {
              lf = wider;
              size = next;
            } else {
              font.Remake(lf);
            }
            break;
          }
          lf = wider;
          size = next;
          ++width;
        }
      }
      d = std::max<LONG>(0, boxLength - size.cx);
      if (neverStretch) d = 0;
    }
  }

  std::vector<int> advances(line.size());
  inlinestyle::OwnWidths(dc, line, advances.data());
  if (count > 1) {
    const int share = d / (count - 1), remainder = d % (count - 1);
    for (int i = 0; i + 1 < count; ++i) advances[i] += share;
    if (remainder) {
      const int step = std::max(1, count / std::abs(remainder));
      int left = std::abs(remainder);
      for (int i = 0; i + 1 < count && left; i += step, --left) advances[i] += remainder > 0 ? 1 : -1;
    }
  }
  // The text's real rectangle, never past the box.
  RECT clip{};
  CalcRealFieldRectangle(&clip, rotation, start.x, start.y, size.cx + std::max(0, d), size.cy);
  clip = RECT{std::max(clip.left, box.left), std::max(clip.top, box.top), std::min(clip.right, box.right),
              std::min(clip.bottom, box.bottom)};
  if (drawValue && !l.highlight) {
    int dx = 0, dy = 0;
    Direction(rotation, &dx, &dy);
    inlinestyle::DrawLine(dc, start.x, start.y, ETO_CLIPPED, &clip, line, nullptr, dx, dy);
  } else {
    MyExtTextOut(dc, start.x, start.y, ETO_CLIPPED, &clip, l.text, count, advances.data(), l.underline, l.highlight);
  }
  scaling_[0] = drawValue;
  scaling_[1] = lf.lfWidth;
  scaling_[2] = lf.lfHeight;
  textScalingCached_ = 1;
  RestoreDC(dc, saved);
  return answer;
}
