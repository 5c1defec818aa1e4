// The multi-line text field's layout operations: each takes the field's settings (or the
// ones it is given) into a layout pass.
#include "engine/fields/MultiLineLayoutField.h"

#include <algorithm>

#include "engine/core/util/FixedText.h"
#include "engine/core/fonts/TTfont.h"
#include "engine/fields/FldMultiLineText.h"
#include "engine/label/model/Label.h"
#include "platform/WinMath.h"
#include "platform/gdi/Gdi.h"

using fixedtext::View;
using mlayout::CMultiLineLayout;
using mlayout::MultiLineSettings;

namespace {

constexpr int kMultiLineLayoutFieldSizeMark = 0x4000;

// The field's settings with the font values a caller gives in their place.
MultiLineSettings WithArguments(CFldMultiLineText& field, int font, int width, int height, int style, int spacing,
                                int rotation, const char16_t* ttName) {
  MultiLineSettings s = mlayout::SettingsOf(field);
  s.font = font & 0xFF;
  s.widthCode = width;
  s.heightCode = height;
  s.style = style ? style : 0x1000;
  s.spacingCode = spacing;
  s.rotation = rotation & 3;
  if (ttName) s.ttName = ttName;
  return s;
}

// A context to measure on when the caller gives none.
class MeasureDc {
 public:
  explicit MeasureDc(HDC dc) : dc_(dc ? dc : CreateCompatibleDC(nullptr)), own_(!dc) {}
  ~MeasureDc() {
    if (own_) DeleteDC(dc_);
  }
  MeasureDc(const MeasureDc&) = delete;
  MeasureDc& operator=(const MeasureDc&) = delete;
  operator HDC() const { return dc_; }

 private:
  HDC dc_;
  bool own_;
};

}  // namespace

namespace mlayout {

MultiLineSettings SettingsOf(CFldMultiLineText& field) {
  const tagLABEL_MULTITEXT& m = field.MultiText();
  MultiLineSettings s;
  s.font = m.fontId & 0xFF;
  s.fontHigh = int(m.fontIdHigh & 0xFF);
  s.widthCode = m.widthCode;
  s.heightCode = m.heightCode;
  s.style = m.style ? m.style : 0x1000;
  s.spacingCode = m.spacingCode ? m.spacingCode : 400;
  s.tabStops = m.tabStops;
  s.rotation = field.QuarterTurns();
  s.ttName = std::u16string(View(m.ttFontName));
  s.printerFontName = std::u16string(View(m.printerFontName));
  s.inverse = (m.flags & kMtInverse) != 0;
  s.naturalWidth = (m.flags & kMtNaturalWidth) != 0;
  s.sizeInPoints = (m.flags & kMtSizeInPoints) != 0;
  s.databaseText = (m.flags & kMtDbDataIsText) != 0;
  s.transparent = (m.flags3 & kMt3Transparent) != 0;
  s.fixedFontSize = (m.flags3 & kMt3FontSizeFixed) != 0;
  s.lineDistance = m.lineDistance;
  s.alignment = m.alignment;
  s.dataSource = m.dataSource;
  return s;
}

}  // namespace mlayout

void CFldMultiLineText::MakeInternalFontTags(std::u16string& text) const {
  if (mt_.fontId == 0) text = mlayout::MakeInternalFontTags(text);
}

void CFldMultiLineText::RemoveFontTagsFromText(std::u16string& text) const {
  if (mt_.fontId == 0) text = mlayout::RemoveFontTagsFromText(text);
}

int CFldMultiLineText::TagFoundInString(std::u16string_view text, char16_t mark) {
  return mlayout::TagFoundInString(text, mark) ? 1 : 0;
}

int CFldMultiLineText::CalcTextFieldSize(HDC dc, int font, int width, int height, int style, SIZE* size,
                                         const char16_t* text, int spacing, int tabStops, int rotation,
                                         const char16_t* ttName) {
  TABmyFieldCharStep(dc, font, width, height, style, size, text, spacing, DWORD(tabStops), rotation, ttName);
  return 1;
}

int CFldMultiLineText::TABmyFieldCharStep(HDC dc, int font, int width, int height, int style, SIZE* size,
                                          const char16_t* text, int spacing, DWORD tabStops, int rotation,
                                          const char16_t* ttName) {
  std::u16string copy = text ? text : u"";
  if ((font & 0xFF) == 0) copy = mlayout::MakeInternalFontTags(copy);
  return locTABmyFieldCharStep(dc, font, width, height, style, size, copy.c_str(), spacing, tabStops, rotation, ttName);
}

int CFldMultiLineText::locTABmyFieldCharStep(HDC dc, int font, int width, int height, int style, SIZE* size,
                                             const char16_t* text, int spacing, DWORD tabStops, int rotation,
                                             const char16_t* ttName) {
  if (!size) return 0;
  *size = SIZE{0, 0};
  if (!text || !label_) return 0;
  MultiLineSettings s = WithArguments(*this, font, width, height, style, spacing, rotation, ttName);
  s.tabStops = tabStops;
  CMultiLineLayout layout(label_, this, s);
  MeasureDc measure(dc);
  *size = layout.MeasureText(measure, text);
  return 1;
}

int CFldMultiLineText::MultiLineTFieldCharStep(HDC dc, int font, int width, int height, int style, SIZE* size,
                                               const char16_t* text, int spacing, int rotation,
                                               const char16_t* ttName) {
  return MultiLineTFieldCharStepEx(dc, font, width, height, style, size, text, spacing, rotation, ttName, nullptr,
                                   nullptr, nullptr, nullptr, nullptr, nullptr);
}

int CFldMultiLineText::MultiLineTFieldCharStepEx(HDC dc, int font, int width, int height, int style, SIZE* size,
                                                 const char16_t* text, int spacing, int rotation,
                                                 const char16_t* ttName, int* bold, int* italic, int* underline,
                                                 int* activeHeight, int* savedHeight, int* savedWidth) {
  if (!size) return 0;
  *size = SIZE{0, 0};
  if (!text || !label_) return 0;
  const MultiLineSettings s = WithArguments(*this, font, width, height, style, spacing, rotation, ttName);
  mlayout::RunState state = s.StartState();
  if (bold) state.bold = *bold != 0;
  if (italic) state.italic = *italic != 0;
  if (underline) state.underline = *underline != 0;
  if (activeHeight) state.height = *activeHeight;
  if (savedHeight) state.savedHeight = *savedHeight;
  if (savedWidth) state.savedWidth = *savedWidth;
  CMultiLineLayout layout(label_, this, s);
  MeasureDc measure(dc);
  *size = layout.MeasurePiece(measure, text, state);
  layout_.maxDescent = std::max(layout_.maxDescent, layout.LineDescent());
  if (bold) *bold = state.bold;
  if (italic) *italic = state.italic;
  if (underline) *underline = state.underline;
  if (activeHeight) *activeHeight = state.height;
  if (savedHeight) *savedHeight = state.savedHeight;
  if (savedWidth) *savedWidth = state.savedWidth;
  return 1;
}

int CFldMultiLineText::calcNextTabPositionMakeTabText(HDC dc, std::u16string& out, const char16_t* lineSoFar,
                                                      int length, DWORD tabStops, int font, int style, int width,
                                                      int height, int spacing, int rotation, const char16_t* ttName) {
  out.clear();
  if (!label_) return 0;
  MultiLineSettings s = WithArguments(*this, font, width, height, style, spacing, rotation, ttName);
  s.tabStops = tabStops;
  CMultiLineLayout layout(label_, this, s);
  MeasureDc measure(dc);
  const std::u16string text(lineSoFar ? lineSoFar : u"", lineSoFar ? std::size_t(std::max(length, 0)) : 0);
  mlayout::RunState state = s.StartState();
  const SIZE soFar = layout.MeasurePiece(measure, text, state);
  for (int k = 0; k < 32 && tabStops; ++k) {
    if (!(tabStops & (1u << k))) continue;
    const SIZE stop = layout.TabStop(measure, k);
    if (stop.cx > soFar.cx || stop.cy > soFar.cy) {
      out.assign(std::size_t(tabTextPos(k)), u'.');
      return stop.cx;
    }
  }
  // No stop: the tab is a space after the text.
  out = text + u" ";
  mlayout::RunState fresh = s.StartState();
  return layout.MeasurePiece(measure, out, fresh).cx;
}

int CFldMultiLineText::makeTabReplacementString(HDC dc, std::u16string& out, const char16_t* line, int length,
                                                DWORD tabStops, int font, int style, int width, int height, int spacing,
                                                int rotation, const char16_t* ttName) {
  out.clear();
  const std::u16string text(line ? line : u"", line ? std::size_t(std::max(length, 0)) : 0);
  std::size_t from = 0;
  for (std::size_t tab; (tab = text.find(u'\t', from)) != std::u16string::npos; from = tab + 1) {
    out += text.substr(from, tab - from);
    std::u16string replaced;
    calcNextTabPositionMakeTabText(dc, replaced, out.c_str(), int(out.size()), tabStops, font, style, width, height,
                                   spacing, rotation, ttName);
    out = replaced;
  }
  out += text.substr(from);
  return int(out.size());
}

int CFldMultiLineText::tabTextPos(int k) { return plat::MulDiv(k, 77, 32); }

int CFldMultiLineText::CalcMaxLengthOfLastTabSectionOfMultiLines(HDC dc, const char16_t* text) {
  if (!text || !label_) return 0;
  CMultiLineLayout layout(label_, this, mlayout::SettingsOf(*this));
  MeasureDc measure(dc);
  return layout.CalcMaxLengthOfLastTabSectionOfMultiLines(measure, text);
}

int CFldMultiLineText::CalcNoLines(const char16_t* text) {
  if (!text) return 1;
  int lines = 1;
  for (const char16_t* p = text; *p; ++p) {
    if (*p != u'\r') continue;
    const char16_t* q = p + 1;
    while (*q == u'\n') ++q;
    if (*q) ++lines;
  }
  return lines;
}

HFONT CFldMultiLineText::textFieldFont(HDC dc, const char16_t* text, int font, int width, int height, int style,
                                       int rotation, int spacing) {
  if (!label_) return nullptr;
  if (font & 0xFF)
    return reinterpret_cast<HFONT>(label_->FieldFont(reinterpret_cast<std::intptr_t>(dc), text ? text : u"",
                                                     font & 0xFF, width, height, style, rotation, spacing,
                                                     int(mt_.fontIdHigh & 0xFF)));
  CTTfont tt(label_, nullptr);
  return tt.ttFieldFont(std::u16string(View(mt_.ttFontName)), WORD(width), WORD(height), WORD(style), rotation & 3, 0,
                        0, (mt_.flags & kMtNaturalWidth) || (width & ~kMultiLineLayoutFieldSizeMark) == 0);
}

int CFldMultiLineText::GetFontDescent(HDC dc, int width, int height, int style, int) {
  if (!label_) return 0;
  CMultiLineLayout layout(label_, this, mlayout::SettingsOf(*this));
  MeasureDc measure(dc);
  return layout.FontDescent(measure, width, height, style);
}

SIZE CFldMultiLineText::ttFontTextSizeForGivenFontSize(HDC dc, const char16_t* text, int count, int width, int height,
                                                       int style) {
  SIZE size{0, 0};
  if (!text || count <= 0 || !label_) return size;
  MultiLineSettings s = mlayout::SettingsOf(*this);
  s.font = 0;
  s.widthCode = width;
  s.heightCode = height;
  s.style = style;
  CMultiLineLayout layout(label_, this, s);
  MeasureDc measure(dc);
  mlayout::RunState state = s.StartState();
  size = layout.MeasurePiece(measure, std::u16string(text, std::size_t(count)), state);
  layout_.maxDescent = std::max(layout_.maxDescent, layout.LineDescent());
  return size;
}

void CFldMultiLineText::DrawMultiTextField(HDC dc, const RECT* box, int printing) {
  if (!dc || !label_) return;
  std::u16string text = Content();
  MakeInternalFontTags(text);
  CMultiLineLayout layout(label_, this, mlayout::SettingsOf(*this));
  layout.DrawMultiTextField(dc, box ? *box : rec_.box, text, printing != 0);
}

void CFldMultiLineText::PaintDrawMultiTextField(HDC dc, const RECT* box) {
  if (!dc || !label_) return;
  std::u16string text = Content();
  MakeInternalFontTags(text);
  CMultiLineLayout layout(label_, this, mlayout::SettingsOf(*this));
  layout.PaintDrawMultiTextField(dc, box ? *box : rec_.box, text);
}

void CFldMultiLineText::DrawThisMultiTextField(HDC dc, const RECT* box, int printing) {
  DrawMultiTextField(dc, box, printing);
}

void CFldMultiLineText::SetTextColorsAndBackgroundMode(HDC dc) {
  if (!dc || !label_) return;
  CMultiLineLayout layout(label_, this, mlayout::SettingsOf(*this));
  layout.SetTextColorsAndBackgroundMode(dc);
}
