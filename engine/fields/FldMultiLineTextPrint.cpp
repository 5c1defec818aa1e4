// Printing of the multi-line text field: a fresh database value, then each line and each
// tab section of a line as a driver text call, or the whole field as one bitmap when the
// driver cannot print its TrueType font.
#include <algorithm>

#include "engine/core/util/FixedText.h"
#include "engine/core/fonts/TTfont.h"
#include "engine/fields/FldMultiLineText.h"
#include "engine/fields/MultiLineLayoutField.h"
#include "engine/fields/TextFieldFontCommon.h"
#include "engine/fields/TextFontQuery.h"
#include "engine/label/model/Label.h"
#include "engine/label/content/MultiLineSource.h"
#include "engine/printing/driver/LabelDriver.h"
#include "engine/label/model/LabelMembers.h"
#include "platform/WinMath.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"
#include "platform/gdi/QuarterTurn.h"

using fixedtext::View;
using mlayout::CMultiLineLayout;

namespace {

constexpr std::size_t kVariableChars = 2000;
constexpr std::size_t kLineChars = 32766;
constexpr std::size_t kTrimLineChars = 2000;

RECT ToPrinter(CLabel* label, const RECT& in) {
  RECT out = in;
  if (ILabelDriver* driver = label ? label->GetDriver() : nullptr) driver->ActualToPrinter(&in, &out);
  return out;
}

// A length along (or across) the printer's x or y axis, in printer units.
int LengthToPrinter(CLabel* label, int length, bool yAxis) {
  const RECT r = ToPrinter(label, yAxis ? RECT{0, 0, 0, length} : RECT{0, 0, length, 0});
  return yAxis ? r.bottom - r.top : r.right - r.left;
}

// The printer rectangle's slice of one line: `offset` from its start edge across the lines,
// `height` deep (across the lines runs as along the next quarter turn).
RECT LineSlice(const RECT& all, int rotation, int offset, int height) {
  RECT r = all;
  quarterturn::MoveStartEdge(r, rotation + 1, offset);
  quarterturn::SetLengthAlong(r, rotation + 1, height);
  return r;
}

// The start edge along the lines of `from` copied into `to`.
void TakeStartEdge(RECT& to, const RECT& from, int rotation) {
  quarterturn::StartEdgeAt(to, rotation, quarterturn::StartCorner(from, rotation));
}

}  // namespace

int CFldMultiLineText::Print(HDC dc, RECT* printerRect, int) {
  if (rec_.printDisabled) return 1;
  if (!label_ || !printerRect) return 1;
  // Colours: RGB where the field may carry it, else the side and the palette index.
  if (CanFieldHaveColorValueAsRGB() && IsColorGivenInRGB()) {
    Printer().RgbColour(std::intptr_t(GetRGBcolor(0) & 0xFFFFFF));
    Printer().BackRgb(std::intptr_t(GetRGBcolor(1) & 0xFFFFFF));
  } else {
    Printer().PageSide(rec_.backSide ? 1 : 0);
    Printer().SelectColour(rec_.headNumber);
  }
  if (mt_.dataSource == kDataDatabase && !TakeDatabaseValueForPrint(printerRect)) return 0;
  if (mt_.dataSource == kDataOtherFields && mt_.sourceNames[0]) {
    int index = 0, automatic = 0, concatenated = 0;
    std::u16string scratch(kVariableChars, u'\0');
    label_->bCheckIfOtherFieldsAreAuto(this, mt_.sourceNames, &index, &automatic, &concatenated, scratch.data());
    if (automatic) Printer().VariableField();
  }
  ++label_->Data().busy;
  const std::u16string ttName(View(mt_.ttFontName));
  std::u16string text = Content();
  if (GetPropTextFontNeverChanges()) {
    std::u16string trimmed;
    TrimDataSentToPrinter(dc, &rec_.box, trimmed, text.c_str(), mt_.fontId, mt_.widthCode, mt_.heightCode, mt_.style,
                          mt_.spacingCode, mt_.tabStops, QuarterTurns(), ttName.c_str());
    text = trimmed;
  }
  PrintMultiTextField(printerRect, dc, text.c_str(), ttName.c_str());
  --label_->Data().busy;
  return 1;
}

int CFldMultiLineText::TakeDatabaseValueForPrint(RECT* printerRect) {
  std::u16string value;
  // a failed request marks the field; a good one leaves an earlier mark as it is
  if (multisource::RequestColumn(*label_, mt_.databaseNumber, mt_.dbFieldName, value, nullptr) < 0) {
    databaseError_ = 1;
    return 0;
  }
  // the driver learns the label's counter state before the value prints
  if (!value.empty() && !rec_.printDisabled)
    Printer().CounterRecord(reinterpret_cast<std::intptr_t>(label_->Data().job.counterSettings));
  // The value (or the file it names) becomes the text as on a refresh; a print of nothing fails.
  if (!InstallLoadedText(value, (mt_.flags & kMtDbDataIsText) != 0)) return 0;
  if (label_->MultiLineData().LoadedLength() == 0) return 0;
  *printerRect = ToPrinter(label_, rec_.box);
  return 1;
}

int CFldMultiLineText::PrintMultiTextField(RECT* printerRect, HDC dc, const char16_t* textIn, const char16_t* ttName) {
  if (!textIn || !*textIn || !printerRect || !label_) return 1;
  const std::u16string text(textIn);
  const int rotation = QuarterTurns();
  // A TrueType font the driver cannot print (or mirrored) goes as one bitmap of the field.
  if (mt_.fontId == 0 && (!PrinterCanHandleTTfont() || MirrorOn())) {
    std::u16string marks = text;
    MakeInternalFontTags(marks);
    return ttPrintMultiTextField(printerRect, marks.c_str(), ttName);
  }
  Printer().TextOpen(reinterpret_cast<std::intptr_t>(printerRect));
  const mlayout::MultiLineSettings settings = mlayout::SettingsOf(*this);
  CMultiLineLayout layout(label_, this, settings);
  const plat::gdi::OwnedDC measure(CreateCompatibleDC(nullptr));
  mlayout::RunState fresh = settings.StartState();
  const int heightX = layout.MeasurePiece(measure, u"X", fresh).cy;
  const int step = mt_.lineDistance ? mt_.lineDistance : heightX;
  const bool yAcross = (rotation & 1) == 0;
  const int lineHeight = LengthToPrinter(label_, heightX, yAcross);
  RECT lineRect = LineSlice(*printerRect, rotation, 0, lineHeight);

  // A label variable goes to the driver as its reference.
  std::u16string printed = text;
  if (mt_.dataSource == kDataVariable) {
    std::u16string name(kMtSourceNameChars + 1, u'\0');
    int global = 0;
    if (label_->ExtractVariableNameAndGlobalFlagFromVariableTypeAndName(name.data(), global, mt_.sourceNames)) {
      std::u16string value(kVariableChars, u'\0');
      label_->SendVariableNameAndGlobalToDriver(name.c_str(), global, value.data(), int(value.size()));
      printed = (global ? u"1" : u"0") + std::u16string(name.c_str());
    }
  }
  std::u16string plain = printed, marks = printed;
  RemoveFontTagsFromText(plain);
  MakeInternalFontTags(marks);
  const std::vector<std::u16string> lines = mlayout::SplitLines(plain);
  const std::vector<std::u16string> marked = mlayout::SplitLines(marks);
  const int alignWord = GetAlignInverse(mt_.fontId, mt_.alignment, mt_.flags);
  mlayout::RunState state = settings.StartState();
  int offset = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::u16string line = lines[i].substr(0, kLineChars);
    if ((mt_.alignment == 1 || mt_.alignment == 2) && i < marked.size()) {
      const int width = int(layout.LayOutLine(measure, marked[i], state).size.cx);
      RECT box = rec_.box;
      AdjustMultitextBoxForAlignment(&box, width, rotation, mt_.alignment);
      TakeStartEdge(lineRect, ToPrinter(label_, box), rotation);
    }
    TABpText(&lineRect, line.c_str(), alignWord, mt_.style, mt_.widthCode, mt_.heightCode, mt_.fontId, rotation,
             mt_.spacingCode, mt_.tabStops, dc, 0, ttName);
    offset += step;
    lineRect = LineSlice(*printerRect, rotation, LengthToPrinter(label_, offset, yAcross), lineHeight);
  }
  Printer().TextClose(reinterpret_cast<std::intptr_t>(printerRect));
  return 1;
}

int CFldMultiLineText::TABpText(RECT* lineRect, const char16_t* line, int alignWord, int style, int width, int height,
                                int font, int rotation, int spacing, DWORD tabStops, HDC dc, int,
                                const char16_t* ttName) {
  if (!lineRect || !line || !label_) return 0;
  mlayout::MultiLineSettings s = mlayout::SettingsOf(*this);
  s.style = style;
  s.widthCode = width;
  s.heightCode = height;
  s.font = font & 0xFF;
  s.rotation = rotation & 3;
  s.spacingCode = spacing ? spacing : 400;
  s.tabStops = tabStops;
  if (ttName) s.ttName = ttName;
  CMultiLineLayout layout(label_, this, s);
  mlayout::RunState state = s.StartState();
  const plat::gdi::OwnedDC measure(CreateCompatibleDC(nullptr));
  const auto laid = layout.LayOutLine(measure, line, state);
  const bool yAlong = (rotation & 1) != 0;
  const std::u16string printerFont(View(mt_.printerFontName));
  int result = 1;
  for (const auto& section : laid.sections) {
    RECT rect = *lineRect;
    quarterturn::MoveStartEdge(rect, rotation, LengthToPrinter(label_, section.offset, yAlong));
    quarterturn::SetLengthAlong(rect, rotation, LengthToPrinter(label_, section.width, yAlong));
    std::u16string name = printerFont;
    Printer().PrinterFontName(name.data(), 0);
    result &= Renderer().PrintText(&rect, section.text.c_str(), alignWord, style, width, height, font, rotation,
                                   spacing, dc, ttName, int(mt_.fontIdHigh & 0xFF), nullptr);
  }
  return result;
}

void CFldMultiLineText::AdjustMultitextBoxForAlignment(RECT* rect, int textWidth, int rotation, int alignment) {
  if (!rect || (alignment != 1 && alignment != 2)) return;
  const int room = quarterturn::Along(*rect, rotation) - textWidth;
  quarterturn::MoveStartEdge(*rect, rotation, alignment == 1 ? room / 2 : room);
}

int CFldMultiLineText::TrimDataSentToPrinter(HDC dc, const RECT* box, std::u16string& out, const char16_t* text,
                                             int font, int width, int height, int style, int spacing, DWORD tabStops,
                                             int rotation, const char16_t* ttName) {
  out.clear();
  if (!box || !text || !label_) return 0;
  const int along = quarterturn::Along(*box, rotation), across = quarterturn::Across(*box, rotation);
  mlayout::MultiLineSettings s = mlayout::SettingsOf(*this);
  s.font = font & 0xFF;
  s.widthCode = width;
  s.heightCode = height;
  s.style = style | 0x1010;
  s.spacingCode = spacing ? spacing : 400;
  s.tabStops = tabStops;
  s.rotation = rotation & 3;
  if (ttName) s.ttName = ttName;
  CMultiLineLayout layout(label_, this, s);
  const plat::gdi::OwnedDC own(dc ? nullptr : CreateCompatibleDC(nullptr));
  HDC measure = dc ? dc : own.get();
  auto widthOf = [&](std::u16string_view line) {
    const std::u16string marks = s.TrueType() ? mlayout::MakeInternalFontTags(line) : std::u16string(line);
    mlayout::RunState state = s.StartState();
    return layout.LayOutLine(measure, marks, state).size;
  };
  const std::u16string_view all(text);
  std::size_t at = 0;
  int count = 0;
  while (at < all.size()) {
    std::size_t end = all.find(u'\r', at);
    if (end == std::u16string_view::npos) end = all.size();
    std::u16string line(all.substr(at, std::min(end - at, kTrimLineChars)));
    const SIZE size = widthOf(line);
    ++count;
    if (count * int(size.cy) > across) break;
    if (size.cx > along && !line.empty()) {
      const int last = int(widthOf(line.substr(line.size() - 1)).cx);
      if ((size.cx - along) * 4 > last) {
        // characters go from the end until a quarter of the last one tested is left free
        while (!line.empty()) {
          const int tested = int(widthOf(line.substr(line.size() - 1)).cx);
          line.pop_back();
          if ((along - int(widthOf(line).cx)) * 4 >= tested) break;
        }
      }
    }
    out += line;
    std::size_t next = end;
    while (next < all.size() && (all[next] == u'\r' || all[next] == u'\n')) ++next;
    out.append(all.substr(end, next - end));
    at = next;
  }
  return 1;
}

int CFldMultiLineText::PrinterCanHandleTTfont() {
  return textfont::PrinterCanHandleTTfont(
      label_, {mt_.fontId, View(mt_.ttFontName), char16_t(mt_.flags & kMtInverse), mt_.style},
      textfont::AskingKind::MultiLineText);
}

void CFldMultiLineText::LabGetPrintOrigin(int lines, int font, int rotation, const RECT* rect, int* x, int* y) {
  if (!rect) return;
  RECT box = *rect;
  mlayout::LabGetPrintOrigin(label_, lines, font, rotation, &box, x, y);
}

int CFldMultiLineText::getActualInterSpace(int font, int width, int spacing) {
  return mlayout::getActualInterSpace(label_, font, width, spacing);
}

int CFldMultiLineText::GetAlignInverse(int font, int alignment, int flags) {
  return mlayout::GetAlignInverse(label_, font, alignment, flags);
}
