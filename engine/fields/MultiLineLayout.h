// The layout of a multi-line text field: font tags turned into internal marks, the text
// cut into lines, tab sections and style runs, measured, placed at tab stops, aligned and
// drawn on a device context (the label view, or a bitmap the field prints). Screen drawing,
// box sizing and printing all measure through this one layout, so they agree.
//
// The field hands its settings over as a MultiLineSettings; the layout keeps the state of
// one pass (line descent, last tab section) in the CMultiLineLayout object that runs it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/labelif/DataSource.h"
#include "platform/gdi/GdiTypes.h"

class CField;
class CLabel;

namespace mlayout {

// Internal marks: used inside the layout only, never saved.
inline constexpr char16_t kMarkBold = u'\uE400';
inline constexpr char16_t kMarkItalic = u'\uE401';
inline constexpr char16_t kMarkUnderline = u'\uE402';
inline constexpr char16_t kMarkHeight = u'\uE403';  // + one character: the height in 0.1 mm
inline constexpr char16_t kMarkStylesOff = 14;      // bold, italic and underline off

// --- Font tags (TrueType fields only; the caller leaves a printer font's text alone) ---
// "<b>" "</b>", "<i>" "</i>", "<u>" "</u>" become toggle marks; a valid "<hN>" (digits, then
// ">", N not 0) becomes kMarkHeight and the character MulDiv(N, 254, 72); "</h>" becomes
// kMarkHeight. Tags are matched exactly (lower case); an invalid "<h" stays as text.
std::u16string MakeInternalFontTags(std::u16string_view text);
// The same tags removed (a valid height tag whole).
std::u16string RemoveFontTagsFromText(std::u16string_view text);
bool TagFoundInString(std::u16string_view text, char16_t mark);

// --- Lines ---
// The lines of a text: each ends at a carriage return, line feeds are dropped, and a run of
// line breaks ends one line (an empty line takes no space).
std::vector<std::u16string> SplitLines(std::u16string_view text);

// The styles and height in force at a point of a pass; carried from piece to piece and from
// line to line.
struct RunState {
  bool bold = false, italic = false, underline = false;
  int height = 0;                       // 0.1 mm of the active height tag; 0 when none
  int savedWidth = 0, savedHeight = 0;  // the codes in force when it started
};

// What a field's layout depends on: its record's values, taken by the field per pass.
struct MultiLineSettings {
  int font = 0;      // 0 TrueType, else the printer font number (low byte)
  int fontHigh = 0;  // the printer font number's high byte
  int widthCode = 0x4000, heightCode = 0x4000, style = 0x1000, spacingCode = 400;
  std::uint32_t tabStops = 0;  // bit k: stop k + 1
  int rotation = 0;            // quarter turns
  std::u16string ttName, printerFontName;
  bool inverse = false, naturalWidth = false, transparent = false, fixedFontSize = false;
  bool sizeInPoints = false, databaseText = false;  // flags bits 3 and 4
  int lineDistance = 0;                             // 0.1 mm between line tops; 0: each line's own height
  int alignment = 0;                                // 0 left, 1 centre, 2 far edge, 3 as left
  char dataSource = kDataFixed;

  bool TrueType() const { return font == 0; }
  // Bold, italic and underline from the style word, no height.
  RunState StartState() const;
};

// Alignment word of a text call: the alignment with 0x8000 for an inverse field whose
// inverse the printer can print (TrueType, or sub-code 1 with bit 0x8).
int GetAlignInverse(CLabel* label, int font, int alignment, int flags);
// The character spacing the text is drawn with: the code less 400 for TrueType and scalable
// printer fonts, else the driver's character step (sub-code 26).
int getActualInterSpace(CLabel* label, int font, int widthCode, int spacingCode);
// Where the lines start: the driver's origin for a printer font, else the box corner.
void LabGetPrintOrigin(CLabel* label, int lines, int font, int rotation, RECT* box, int* x, int* y);

// One pass over a field's text: measuring (box sizing and fitting) or drawing.
class CMultiLineLayout {
 public:
  // `field` gives the box, colours and text output; it must be the field the settings are of.
  CMultiLineLayout(CLabel* label, CField* field, const MultiLineSettings& settings);

  // One tab-free piece with marks: the sum of its run widths and the largest run height;
  // `state` changes as the marks are passed and raises the line's largest descent.
  SIZE MeasurePiece(HDC dc, std::u16string_view piece, RunState& state);
  // The widest line and the total height of a text with marks (tabs expanded).
  SIZE MeasureText(HDC dc, std::u16string_view text);
  // The same for a text with tags (made into marks first for TrueType).
  SIZE MeasureTaggedText(HDC dc, std::u16string_view text);
  // Where tab stop k (bit k of the word) lies: the width of MulDiv(k, 77, 32) full stops.
  SIZE TabStop(HDC dc, int k);
  // A line's sections (cut at tabs) and the offset along the line each starts at; the
  // width of the whole line is the last offset plus the last section's width.
  struct Section {
    std::u16string text;
    int offset = 0, width = 0;
  };
  struct LineLayout {
    std::vector<Section> sections;
    SIZE size{0, 0};  // the tab-expanded line's width and height
  };
  LineLayout LayOutLine(HDC dc, std::u16string_view line, RunState& state);
  // The widest text after the last tab of any line with tabs.
  int CalcMaxLengthOfLastTabSectionOfMultiLines(HDC dc, std::u16string_view text);
  // The largest font descent of the line measured last.
  int LineDescent() const { return descent_; }
  // The descent of a TrueType font of these codes and style (0.1 mm).
  int FontDescent(HDC dc, int widthCode, int heightCode, int style);

  // Screen drawing of the field in `box`: background, then DrawMultiTextField.
  void PaintDrawMultiTextField(HDC dc, const RECT& box, std::u16string_view text);
  // The text (with marks) in the box; `printing`: no colours set, no lines dropped.
  void DrawMultiTextField(HDC dc, const RECT& box, std::u16string_view text, bool printing);

  // The context's text colours and background mode for the field's text on the view.
  void SetTextColorsAndBackgroundMode(HDC dc);
  const MultiLineSettings& Settings() const { return s_; }
  // The start of last tab sections chosen in this pass (-1: none yet).
  int LastSectionStart() const { return lastStart_; }

 private:
  // Switches off the field style's bold, italic or underline while the text has marks of
  // it, for the pass (drawing, and measuring so that the box fits what is drawn).
  class StyleScope {
   public:
    StyleScope(CMultiLineLayout& layout, std::u16string_view text);
    ~StyleScope() {
      if (layout_.s_.style != kept_) layout_.stopsKnown_ = 0;
      layout_.s_.style = kept_;
    }
    StyleScope(const StyleScope&) = delete;
    StyleScope& operator=(const StyleScope&) = delete;

   private:
    CMultiLineLayout& layout_;
    int kept_;
  };
  SIZE MeasureRun(HDC dc, std::u16string_view run, const RunState& state, int* descent);
  int RunStyle(const RunState& state) const;
  void RunCodes(const RunState& state, int* width, int* height) const;
  int LastSectionOffset(int offset, int available);
  void DrawThisMultiTextField(HDC dc, const RECT& box, std::u16string_view text, bool printing);
  // Calls `run` for each stretch between marks (empty ones left out) with the state in
  // force for it; the marks change `state` as they are passed.
  void ForEachRun(std::u16string_view piece, RunState& state,
                  const std::function<void(std::u16string_view text, const RunState& state)>& run);
  // The ascent of a TrueType run's font as it is drawn (label units); 0 for a printer font.
  int RunAscent(HDC dc, const RunState& state);
  void DrawSection(HDC dc, POINT start, const RECT& box, std::u16string_view section, RunState& state, int lineAscent,
                   int spacing);
  void SetTextColorsAndBackgroundMode(HDC dc, COLORREF background);
  COLORREF ForegroundColour();
  bool BackgroundColour(COLORREF* out);

  CLabel* label_;
  CField* field_;
  MultiLineSettings s_;
  int descent_ = 0;      // largest descent of the current line
  int widestLast_ = 0;   // widest last tab section of all lines
  int lastStart_ = -1;   // start chosen for last tab sections
  int extentAlong_ = 0;  // the box along the lines
  // Tab stop extents measured so far in this pass (bit k of stopsKnown_: stops_[k]).
  std::uint32_t stopsKnown_ = 0;
  SIZE stops_[32] = {};
};

}  // namespace mlayout
