// Layout, drawing and printing of the multi-line text field: simple stand-ins until the
// layout and printing code replaces this file. Measuring counts characters and lines in
// the field's height so that the box follows its text.
#include <algorithm>

#include "engine/fields/FldMultiLineText.h"
#include "platform/WinMath.h"

namespace {

int StandInHeight(int heightCode) {
  const int h = (heightCode & 0x4000) ? (heightCode & 0x3FFF) : 30;
  return h > 0 ? h : 30;
}

}  // namespace

int CFldMultiLineText::Print(HDC, RECT*, int) { return 1; }

int CFldMultiLineText::CalcTextFieldSize(HDC dc, int font, int width, int height, int style, SIZE* size,
                                         const char16_t* text, int spacing, int tabStops, int rotation,
                                         const char16_t* ttName) {
  return TABmyFieldCharStep(dc, font, width, height, style, size, text, spacing, DWORD(tabStops), rotation, ttName);
}

void CFldMultiLineText::MakeInternalFontTags(std::u16string&) const {}
void CFldMultiLineText::RemoveFontTagsFromText(std::u16string&) const {}
int CFldMultiLineText::TagFoundInString(std::u16string_view text, char16_t mark) {
  return text.find(mark) != std::u16string_view::npos;
}

int CFldMultiLineText::TABmyFieldCharStep(HDC dc, int font, int width, int height, int style, SIZE* size,
                                          const char16_t* text, int spacing, DWORD tabStops, int rotation,
                                          const char16_t* ttName) {
  return locTABmyFieldCharStep(dc, font, width, height, style, size, text, spacing, tabStops, rotation, ttName);
}

int CFldMultiLineText::locTABmyFieldCharStep(HDC, int, int, int height, int, SIZE* size, const char16_t* text,
                                             int, DWORD, int, const char16_t*) {
  if (!size) return 0;
  *size = SIZE{0, 0};
  if (!text) return 1;
  const int h = StandInHeight(height);
  std::u16string_view t(text);
  int lines = 0, widest = 0;
  while (!t.empty()) {
    const std::size_t end = t.find(u'\r');
    const std::u16string_view line = t.substr(0, end);
    widest = std::max(widest, int(line.size()));
    ++lines;
    if (end == std::u16string_view::npos) break;
    t.remove_prefix(end);
    while (!t.empty() && (t.front() == u'\r' || t.front() == u'\n')) t.remove_prefix(1);
  }
  *size = SIZE{widest * h / 2, lines * h};
  return 1;
}

int CFldMultiLineText::MultiLineTFieldCharStep(HDC, int, int, int, int, SIZE* size, const char16_t*, int, int,
                                               const char16_t*) {
  if (size) *size = SIZE{0, 0};
  return 0;
}
int CFldMultiLineText::MultiLineTFieldCharStepEx(HDC, int, int, int, int, SIZE* size, const char16_t*, int, int,
                                                 const char16_t*, int*, int*, int*, int*, int*, int*) {
  if (size) *size = SIZE{0, 0};
  return 0;
}
int CFldMultiLineText::makeTabReplacementString(HDC, std::u16string& out, const char16_t* line, int length, DWORD,
                                                int, int, int, int, int, int, const char16_t*) {
  out.assign(line ? line : u"", line ? std::size_t(std::max(length, 0)) : 0);
  std::replace(out.begin(), out.end(), u'\t', u' ');
  return int(out.size());
}
int CFldMultiLineText::calcNextTabPositionMakeTabText(HDC, std::u16string& out, const char16_t*, int, DWORD, int,
                                                      int, int, int, int, int, const char16_t*) {
  out = u" ";
  return 0;
}
int CFldMultiLineText::tabTextPos(int k) { return plat::MulDiv(k, 77, 32); }
int CFldMultiLineText::CalcMaxLengthOfLastTabSectionOfMultiLines(HDC, const char16_t*) { return 0; }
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
HFONT CFldMultiLineText::textFieldFont(HDC, const char16_t*, int, int, int, int, int, int) { return nullptr; }
int CFldMultiLineText::GetFontDescent(HDC, int, int, int, int) { return 0; }
void CFldMultiLineText::DrawMultiTextField(HDC, const RECT*, int) {}
void CFldMultiLineText::PaintDrawMultiTextField(HDC, const RECT*) {}
void CFldMultiLineText::DrawThisMultiTextField(HDC, const RECT*, int) {}
void CFldMultiLineText::SetTextColorsAndBackgroundMode(HDC) {}
SIZE CFldMultiLineText::ttFontTextSizeForGivenFontSize(HDC, const char16_t*, int, int, int, int) {
  return SIZE{0, 0};
}

int CFldMultiLineText::PrintMultiTextField(RECT*, HDC, const char16_t*, const char16_t*) { return 1; }
int CFldMultiLineText::TABpText(RECT*, const char16_t*, int, int, int, int, int, int, int, DWORD, HDC, int,
                                const char16_t*) {
  return 1;
}
int CFldMultiLineText::ttPrintMultiTextField(RECT*, const char16_t*, const char16_t*) { return 1; }
int CFldMultiLineText::TrimDataSentToPrinter(HDC, const RECT*, std::u16string& out, const char16_t* text, int, int,
                                             int, int, int, DWORD, int, const char16_t*) {
  out = text ? text : u"";
  return 1;
}
void CFldMultiLineText::AdjustMultitextBoxForAlignment(RECT*, int, int, int) {}
int CFldMultiLineText::PrinterCanHandleTTfont() { return mt_.fontId != 0; }
void CFldMultiLineText::LabGetPrintOrigin(int, int, int, const RECT* rect, int* x, int* y) {
  if (x) *x = rect ? rect->left : 0;
  if (y) *y = rect ? rect->top : 0;
}
int CFldMultiLineText::getActualInterSpace(int, int, int spacing) { return spacing - 400; }
int CFldMultiLineText::GetAlignInverse(int, int alignment, int flags) {
  return mt_.fontId == 0 && (flags & kMtInverse) ? (alignment | 0x8000) : alignment;
}
