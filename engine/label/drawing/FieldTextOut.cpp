// One line of field text fitted into the field box and drawn in device units, and the
// measures it is fitted with. The text is measured, spaced and drawn through the shared
// inline style codes, so that a box measured for a text fits the text drawn.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PrinterDrivers/framework/DriverRecords.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/core/fonts/TTfont.h"
#include "engine/label/model/Field.h"
#include "engine/label/drawing/FieldTextLine.h"
#include "engine/label/drawing/FontFit.h"
#include "engine/label/drawing/InlineTextOut.h"
#include "engine/label/model/Label.h"
#include "engine/label/printer/LabelJob.h"
#include "platform/WinMath.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"

namespace {
constexpr int kNoSpacing = 400;
constexpr std::size_t kNameToDriverChars = 100;
constexpr int kBitmapNameChars = 260;
constexpr std::uint32_t kNeverStretch = 0x100;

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


// The driver's own font for the line: its field, format text, field name and the font
// record with the line's text, as every sub-code 51 carries it (the driver host reads the
// word as the record's address).
void SendPrinterFontLine(CLabel* label, const FieldTextLine& l, const char16_t* fieldName) {
  label->Printer().SelectColour(l.driverField);
  std::u16string text = l.driverText ? l.driverText : u"";
  label->Printer().FieldMask(text.data(), l.printerFont);
  std::u16string name(fieldName, std::min<std::size_t>(std::char_traits<char16_t>::length(fieldName),
                                                       kNameToDriverChars));
  label->Printer().FieldName(name.data(), 0);
  std::u16string line(l.text ? std::u16string_view(l.text, std::size_t(std::max(0, l.count))) : u"");
  line.push_back(u'\0');
  PRNIO_TEXTRECORD record = PRNIO_TEXTRECORD::Font(PrnWord(l.printerFont), PrnWord(l.widthCode), PrnWord(l.heightCode),
                                                   PrnWord(l.sizeValue), ToPrnWord(line.data()));
  label->Printer().TextRecord(reinterpret_cast<std::intptr_t>(&record));
}

// The context's mapping, which the box went through and the font follows.
struct Mapping {
  SIZE viewport{1, 1}, window{1, 1};
  int Viewport(bool y) const { return std::abs(int(y ? viewport.cy : viewport.cx)); }
  int Window(bool y) const { return std::max(1, std::abs(int(y ? window.cy : window.cx))); }
  double Per(bool y) const { return double(Viewport(y)) / Window(y); }
};

Mapping MappingOf(HDC dc) {
  Mapping m;
  GetViewportExtEx(dc, &m.viewport);
  GetWindowExtEx(dc, &m.window);
  return m;
}

// Device units from here on, without turn or origin.
void ToDeviceUnits(HDC dc, bool advanced) {
  if (advanced) ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
  SetGraphicsMode(dc, GM_COMPATIBLE);
  SetMapMode(dc, MM_TEXT);
  SetWindowOrgEx(dc, 0, 0, nullptr);
  SetViewportOrgEx(dc, 0, 0, nullptr);
}

// What a cached fitting was found for: the text, box, font and fitting.
std::size_t ScalingKey(const FieldTextLine& l, const RECT& box, const LOGFONTW& lf) {
  std::size_t key = std::hash<std::u16string_view>()(std::u16string_view(l.text, std::size_t(l.count)));
  for (long v : {long(box.right - box.left), long(box.bottom - box.top), long(lf.lfHeight), long(lf.lfWidth),
                 long(lf.lfWeight), long(lf.lfItalic), long(l.rotation), long(l.spacing), long(l.styleFlags),
                 long(l.fitMode), long(l.fitFlags), long(l.styleWord), long(l.printerFont)})
    key = key * 1000003u ^ std::hash<long>()(v);
  key ^= std::hash<std::u16string_view>()(std::u16string_view(lf.lfFaceName));
  return key;
}

// The gap d spread over the spaces between the characters, the remainder one unit at a
// time from the start.
void SpreadGap(std::vector<int>& advances, int d, int count) {
  if (count <= 1) return;
  const int share = d / (count - 1), remainder = d % (count - 1);
  for (int i = 0; i + 1 < count; ++i) advances[i] += share;
  if (remainder) {
    const int step = std::max(1, count / std::abs(remainder));
    int left = std::abs(remainder);
    for (int i = 0; i + 1 < count && left; i += step, --left) advances[i] += remainder > 0 ? 1 : -1;
  }
}

// The view's turn a font follows on a context in advanced mode, in tenths of a degree; 0
// for none.
int ViewTurnOffset(bool advanced, int viewTurns) {
  return advanced && viewTurns >= 1 && viewTurns <= 3 ? 3600 - viewTurns * 900 : 0;
}

void AddViewTurn(LOGFONTW& lf, int offset) { lf.lfEscapement = lf.lfOrientation = (offset + lf.lfOrientation) % 3600; }

// The field's TrueType face (its code page cut off) in the font.
void TakeTrueTypeFace(CField& field, LOGFONTW& lf) {
  char16_t face[LF_FACESIZE + 200] = {};
  if (!field.CopyTrueTypeNameFromFieldRec(face) || !face[0]) return;
  const std::u16string name = CTTfont::StripOffCodePageInfo(face);
  std::fill(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), 0);
  std::copy_n(name.begin(), std::min<std::size_t>(name.size(), LF_FACESIZE - 1), lf.lfFaceName);
}

// The field's cached scaling (draw-as-is flag, font width, font height) when it was found
// for key; a cache found for another text, box, font or fitting is dropped.
bool TakeCachedScaling(int& cached, std::size_t& cachedKey, const int (&scaling)[3], std::size_t key, LOGFONTW& lf,
                       int* drawValue) {
  if (cached && key != cachedKey) cached = 0;
  cachedKey = key;
  if (!cached) return false;
  *drawValue = scaling[0];
  lf.lfWidth = scaling[1];
  lf.lfHeight = scaling[2];
  return true;
}

// The scaling of this drawing kept for the next.
void KeepScaling(int& cached, int (&scaling)[3], int drawValue, const LOGFONTW& lf) {
  scaling[0] = drawValue;
  scaling[1] = lf.lfWidth;
  scaling[2] = lf.lfHeight;
  cached = 1;
}

// The line's box and start point in device units.
struct DeviceLine {
  RECT box;
  POINT start;
};

DeviceLine InDeviceUnits(HDC dc, const FieldTextLine& l) {
  POINT corners[3] = {{l.box.left, l.box.top}, {l.box.right, l.box.bottom}, {l.x, l.y}};
  LPtoDP(dc, corners, 3);
  return DeviceLine{Normalized(RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y}), corners[2]};
}

// The font's size in the context's units mapped to device units.
void ScaleToDevice(LOGFONTW& lf, const Mapping& mapping, bool across) {
  lf.lfHeight = plat::MulDiv(lf.lfHeight, mapping.Viewport(!across), mapping.Window(!across));
  lf.lfWidth = plat::MulDiv(lf.lfWidth, mapping.Viewport(across), mapping.Window(across));
}

// The line's measured size and the gap left to spread between its characters.
struct Stretch {
  SIZE size;
  int gap;
};

// Measures the line in the selected font and moves a right-aligned start to where the text
// ends at the box's end. A text far off its box length (or too high for it) gets a font
// fitted to the box unless a cached scaling holds, and is then drawn spaced (drawValue 0).
Stretch StretchOverBox(CField& field, HDC dc, const FieldTextLine& l, DeviceLine& line, LOGFONTW& lf,
                       plat::gdi::SelectedFont& font, bool cached, int& drawValue) {
  const int rotation = l.rotation & 3;
  const RECT& box = line.box;
  const int boxLength = Across(rotation) ? box.bottom - box.top : box.right - box.left;
  const int boxHeight = Across(rotation) ? box.right - box.left : box.bottom - box.top;
  auto measure = [&] {
    SIZE measured{0, 0};
    field.CalcLengthOfText(dc, l.printerFont, 0, l.text, l.count, nullptr, &measured, 0, l.styleWord);
    return measured;
  };
  SIZE size = measure();
  if (l.alignment == 2) CField::AdjustStartPositionForAlignment(2, rotation, &box, &line.start, size.cx);
  int d = boxLength - size.cx;
  const bool neverStretch = (l.styleFlags & kNeverStretch) != 0;
  if (neverStretch && d > 0) d = 0;
  if (l.fitMode == 3 && (l.fitFlags & 0x02)) d = 0;
  if (cached) return Stretch{size, d};
  const bool tooHigh = !neverStretch && size.cy > boxHeight + 1;
  if (std::abs(d) * 100 > size.cx * 19 || tooHigh) {
    drawValue = 0;
    auto measureWith = [&](const LOGFONTW& f) {
      font.Remake(f);
      return measure();
    };
    fontfit::FitFontToBox(l, boxLength, boxHeight, lf, size, measureWith, [&] { font.Remake(lf); });
    d = std::max<LONG>(0, boxLength - size.cx);
    if (neverStretch) d = 0;
  }
  return Stretch{size, d};
}

// Draws the line from its start, clipped to its real rectangle within the box: as it
// stands when it fits (drawValue 1) and nothing is highlighted, else character by
// character with the gap spread between them.
void DrawStretched(CField& field, HDC dc, const FieldTextLine& l, const DeviceLine& line, const Stretch& stretch,
                   int drawValue) {
  const int rotation = l.rotation & 3;
  const std::u16string_view text(l.text, static_cast<std::size_t>(l.count));
  // The text's real rectangle, never past the box.
  RECT clip{};
  CField::CalcRealFieldRectangle(&clip, rotation, line.start.x, line.start.y,
                                 stretch.size.cx + std::max(0, stretch.gap), stretch.size.cy);
  const RECT& box = line.box;
  clip = RECT{std::max(clip.left, box.left), std::max(clip.top, box.top), std::min(clip.right, box.right),
              std::min(clip.bottom, box.bottom)};
  if (drawValue && !l.highlight) {
    int dx = 0, dy = 0;
    Direction(rotation, &dx, &dy);
    inlinestyle::DrawLine(dc, line.start.x, line.start.y, ETO_CLIPPED, &clip, text, nullptr, dx, dy);
  } else {
    // spaced character by character: only here are the advances needed
    std::vector<int> advances(text.size());
    inlinestyle::OwnWidths(dc, text, advances.data());
    SpreadGap(advances, stretch.gap, l.count);
    field.MyExtTextOut(dc, line.start.x, line.start.y, ETO_CLIPPED, &clip, l.text, l.count, advances.data(),
                       l.underline, l.highlight);
  }
}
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
  label_->Printer().BitmapName(name.data(), 0);
  RECT at = rect;
  return label_->Job().SendBitmapToPrinter(&at, bitmap, dc, newPicture, mirror, inverse, ditherOption,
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
    lf.lfHeight = fontfit::HeightWithSign(font->lfHeight, height);
    const plat::gdi::SelectedFont measuring(dc, lf);
    return inlinestyle::MeasureLine(dc, line, kNoSpacing);
  };
  auto fits = [&](SIZE s) { return s.cx < boxLength && s.cy < boxHeight; };
  int chosen = largestHeight;
  if (!fits(measure(largestHeight))) {
    chosen = fontfit::HeightMagnitude(font->lfHeight);
    for (int h = fontfit::HeightMagnitude(font->lfHeight) + 1; h <= largestHeight; ++h) {
      if (!fits(measure(h))) {
        chosen = h - 1;
        break;
      }
    }
    if (fitted) *fitted = 1;
  }
  font->lfHeight = fontfit::HeightWithSign(font->lfHeight, chosen);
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
  plat::gdi::OwnedFont fittedFont;
  std::optional<plat::gdi::SelectedObject> withFitted;  // ends before the font
  if (boxLength > size.cx && largest > 0) {
    int fitted = 0;
    HFONT made = nullptr;
    HGDIOBJ old = nullptr;
    size = FindLargestFontThatFits(dc, l.text, l.count, boxLength, boxHeight, &lf, &made, &old, largest, &fitted);
    fittedFont.reset(made);
    if (made) withFitted.emplace(plat::gdi::AdoptSelection{}, dc, old);
    int x = start.x, y = start.y;
    ModifyStartPositionFromHorizontalAlignment(size, &box, rotation, l.horizontalAlignment, &x, &y);
    start = POINT{x, y};
  }
  std::vector<int> advances(line.size());
  inlinestyle::OwnWidths(dc, line, advances.data());
  int x = start.x, y = start.y;
  ModifyStartPositionFromVerticalAlignment(size, &box, rotation, l.verticalAlignment, &x, &y);
  MyExtTextOut(dc, x, y, ETO_CLIPPED, &clip, l.text, l.count, advances.data(), l.underline, l.highlight);
}

int CField::FieldTextOutCommon(HDC dc, const FieldTextLine& l) {
  const int answer = l.pointSize * 254 / 72;
  if (!dc || !l.text || l.count <= 0 || !label_) return answer;
  const bool advanced = GetGraphicsMode(dc) == GM_ADVANCED;
  const int viewTurn = ViewTurnOffset(advanced, label_->Extra().viewRotation);
  LOGFONTW lf = l.font ? *l.font : LOGFONTW{};

  if (GetPropTextFontNeverChanges()) {
    if (viewTurn) AddViewTurn(lf, viewTurn);
    DrawFixedSizeText(dc, l, lf);
    return answer;
  }

  const int saved = SaveDC(dc);
  TakeTrueTypeFace(*this, lf);
  DeviceLine device = InDeviceUnits(dc, l);
  if (l.printerFont) SendPrinterFontLine(label_, l, rec_.name);

  const Mapping mapping = MappingOf(dc);
  const bool across = Across(l.rotation & 3);
  // Inline size changes are in tenths of a millimetre: they follow the same mapping.
  inlinestyle::SizeScaleScope sizes(inlinestyle::SizeScale{mapping.Per(across), mapping.Per(!across)});
  ToDeviceUnits(dc, advanced);
  if (advanced) AddViewTurn(lf, viewTurn);

  int drawValue = 1;
  const bool cached =
      TakeCachedScaling(textScalingCached_, scalingKey_, scaling_, ScalingKey(l, device.box, lf), lf, &drawValue);
  if (!cached) ScaleToDevice(lf, mapping, across);
  plat::gdi::SelectedFont font(dc, lf);

  if (l.fitEnable && (l.fitFlags & 0x04) && l.fitMode != 7 && l.pointSize) {
    Display_MinMaxFontFitTextInField(dc, l, device.box, device.start, lf,
                                     plat::MulDiv(answer, mapping.Viewport(true), mapping.Window(true)));
    RestoreDC(dc, saved);
    return answer;
  }

  const Stretch stretch = StretchOverBox(*this, dc, l, device, lf, font, cached, drawValue);
  DrawStretched(*this, dc, l, device, stretch, drawValue);
  KeepScaling(textScalingCached_, scaling_, drawValue, lf);
  RestoreDC(dc, saved);
  return answer;
}
