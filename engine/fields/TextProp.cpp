#include "engine/fields/TextProp.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <utility>

#include "engine/core/util/FixedText.h"

namespace textprop {

using namespace proptext;

const PropEntry kTextPropTable[] = {
    {kPropTextFontId, "FIELDPROP_TXS_TEXTFONTID", kInteger},
    {kPropTextSizeHeight, "FIELDPROP_TXS_TEXTSIZEHEIGHT", kInteger},
    {kPropTextSizeWidth, "FIELDPROP_TXS_TEXTSIZEWIDTH", kInteger},
    {kPropCharInterspacing, "FIELDPROP_TXS_CHARINTERSPACING", kInteger},
    {kPropSizeInPoints, "FIELDPROP_TXS_SIZEINPOINTS", kFlag},
    {kPropTextStyle, "FIELDPROP_TXS_TEXTSTYLE", kFontStyle},
    {kPropInverse, "FIELDPROP_TXS_INVERSE", kFlag},
    {kPropFormat, "FIELDPROP_TXS_FORMAT", kText},
    {kPropContent, "FIELDPROP_TXS_CONTENT", kText},
    {kPropTextAlign, "FIELDPROP_TXS_TEXTALIGN", kAlignment},
    {kPropNoAutoSize, "FIELDPROP_TXS_NOAUTOSIZE", kFlag},
    {kPropIsPrinterTrackText, "FIELDPROP_TXS_ISPRINTERTRACKTEXT", kFlag},
    {kPropFitTextInRect, "FIELDPROP_TXS_FITTEXTINRECT", kFlag},
    {kPropUnderline69, "FIELDPROP_TXS_UNDERLINE69", kFlag},
    {kPropMirror, "FIELDPROP_TXS_MIRROR", kFlag},
    {kPropFontSizeIsFixed, "FIELDPROP_TXS_FONTSIZEISFIXED", kFlag},
    {kPropTransparent, "FIELDPROP_TXS_TRANSPARENT", kFlag},
    {kPropFixedFieldLength, "FIELDPROP_TXS_FIXEDFIELDLENGTH", kFlag},
    {kPropLogData, "FIELDPROP_TXS_LOGDATA", kFlag},
    {kPropFitTextFlags, "FIELDPROP_TXS_FITTEXTFLAGS", kInteger},
    {kPropMaxFont, "FIELDPROP_TXS_MAXFONT", kInteger},
    {kPropDeletedLine, "FIELDPROP_TXS_DELETEDLINE", kFlag},
    {kPropFormattingRule, "FIELDPROP_TXS_FORMATTINGRULE", kText},
    {kPropPrinterVariable, "FIELDPROP_TXS_PRINTERVARIABLE", kFlag},
    {kPropPrinterPromptText, "FIELDPROP_TXS_PRINTERPROMPTTEXT", kText},
    {kPropPrinterFontName, "FIELDPROP_TXS_PRINTERFONTNAME", kText},
    {kPropSecondDatabase, "FIELDPROP_TXS_SECONDDATABASE", kFlag},
    {kPropCntStepSize, "FIELDPROP_CNT_STEPSIZE", kSigned},
    {kPropCntGroupSize, "FIELDPROP_CNT_GROUPSIZE", kInteger},
    {kPropCntSetCounting, "FIELDPROP_CNT_SETCOUNTING", kFlag},
    {kPropCntUpdateToDisk, "FIELDPROP_CNT_UPDATETODISK", kFlag},
    {kPropCntGlobalCounter, "FIELDPROP_CNT_GLOBALCOUNTER", kFlag},
    {kPropCntClearOnTime, "FIELDPROP_CNT_CLEARONTIME", kFlag},
    {kPropCntSuppressLeadingZero, "FIELDPROP_CNT_SUPPRESSLEADINGZERO", kFlag},
    {kPropCntCounterType, "FIELDPROP_CNT_COUNTERTYPE", kInteger},
    {0, nullptr, 0},
};

namespace {

using fixedtext::Store;
using fixedtext::View;

bool Bit(std::uint32_t flags, std::uint32_t bit) { return (flags & bit) != 0; }
template <class T>
void SetBit(T& flags, std::uint32_t bit, bool on) {
  flags = static_cast<T>(on ? (flags | bit) : (flags & ~bit));
}
bool IsCounterLine(int id) { return id >= kPropCntStepSize && id <= kPropCntCounterType; }

int SizeValue(std::uint16_t code, std::uint16_t step) { return (code & kSizeMark) ? code & ~kSizeMark : code - step; }

// The font style keyword's bits: 1 bold, 2 italic, 4 underline, 8 proportional and 16
// monospaced for printer fonts.
int StyleWord(std::uint16_t style, bool printerFont) {
  if (printerFont && style == kStyleProportional) return 8;
  if (printerFont && style == kStyleMonospaced) return 16;
  return (Bit(style, kStyleBold) ? 1 : 0) | (Bit(style, kStyleItalic) ? 2 : 0) | (Bit(style, kStyleUnderline) ? 4 : 0);
}
std::uint16_t StyleFromWord(int word) {
  if (word == 16) return kStyleMonospaced;
  if (word == 8) return kStyleProportional;
  const int bits = ((word & 1) ? kStyleBold : 0) | ((word & 2) ? kStyleItalic : 0) | ((word & 4) ? kStyleUnderline : 0);
  return std::uint16_t(bits ? (kStyleBase | bits) : 0);
}

bool LineValue(int id, const tagLABEL_TEXT& t, bool counter, const Extras& x, PropValue& v) {
  const bool trueType = t.fontId == 0;
  switch (id) {
    case kPropTextFontId: v.number = t.fontId; return true;
    case kPropTextSizeHeight: v.number = SizeValue(t.sizeHeight, kHeightStep); return true;
    case kPropTextSizeWidth: v.number = SizeValue(t.sizeWidth, kWidthStep); return true;
    case kPropCharInterspacing: v.number = int(t.charInterspace) - kInterspaceBase; return true;
    case kPropSizeInPoints: v.number = Bit(t.textFlags, kTxtSizeInPoints); return true;
    case kPropTextStyle: v.number = StyleWord(t.textStyle, !trueType); return true;
    case kPropInverse: v.number = (trueType || x.driverInverse) && Bit(t.textFlags, kTxtInverse); return true;
    case kPropFormat: v.wide = View(t.format); return true;
    case kPropContent: v.wide = View(t.content); return true;
    case kPropTextAlign: v.number = t.alignment; return true;
    case kPropNoAutoSize: v.number = Bit(t.layoutFlags, kLayNoAutoSize); return true;
    case kPropIsPrinterTrackText: v.number = Bit(t.layoutFlags, kLayTrackText); return true;
    case kPropFitTextInRect: v.number = trueType && Bit(t.textFlags, kTxtFit); return true;
    case kPropUnderline69: v.number = Bit(t.styleFlags, kStyUnderline69); return trueType;
    case kPropMirror: v.number = Bit(t.styleFlags, kStyMirror); return x.driverMirror;
    case kPropFontSizeIsFixed: v.number = Bit(t.optionFlags, kOptFontFixed); return true;
    case kPropTransparent: v.number = Bit(t.optionFlags, kOptTransparent); return trueType || x.driverBackgrounds;
    case kPropFixedFieldLength: v.number = Bit(t.optionFlags, kOptFixedLength); return true;
    case kPropLogData: v.number = Bit(t.optionFlags, kOptLogData); return true;
    case kPropFitTextFlags: v.number = t.fitTextFlags; return true;
    case kPropMaxFont: v.number = t.maxFont; return true;
    case kPropDeletedLine: v.number = Bit(t.extraFlags, kExtStrikeThrough); return true;
    case kPropFormattingRule: v.wide = View(t.formattingRule); return true;
    case kPropPrinterVariable: v.number = Bit(t.extraFlags, kExtPrinterVariableText); return true;
    case kPropPrinterPromptText: v.wide = View(t.printerPromptText); return true;
    case kPropPrinterFontName: v.wide = View(t.printerFontName); return true;
    case kPropSecondDatabase: v.number = 1; return t.dataSource == '$';
    case kPropCntStepSize: v.number = t.stepSize; return counter;
    case kPropCntGroupSize: v.number = t.groupSize; return counter;
    case kPropCntSetCounting: v.number = t.setCounting == kSetCountingOnText; return counter;
    case kPropCntUpdateToDisk: v.number = Bit(t.optionFlags, kOptUpdateToDisk); return counter;
    case kPropCntGlobalCounter: v.number = Bit(t.optionFlags, kOptGlobalCounter); return counter;
    case kPropCntClearOnTime: v.number = Bit(t.optionFlags, kOptClearOnTime); return counter;
    case kPropCntSuppressLeadingZero: v.number = Bit(t.textFlags, kTxtSuppressZeros); return counter;
    case kPropCntCounterType: v.number = t.counterType; return counter;
    default: return false;
  }
}

// A size read from the text: a marked size, or a magnification of a printer font.
// A negative value is an unmarked code below the step (0 among them): it goes back
// unmarked, whatever the font, so that every code survives the text.
std::uint16_t SizeCode(int n, std::uint16_t step, bool absolute) {
  if (n < 0 && n >= -int(step)) return std::uint16_t(step + n);
  if (absolute || n > 12) return std::uint16_t(kSizeMark | (n & 0x3FFF));
  return std::uint16_t(step + n);
}

void ApplyLine(int id, std::int32_t n, const std::u16string& text, tagLABEL_TEXT& t, const Extras& x, bool& second) {
  const bool absolute = x.driverFreeSizes || t.ttFontName[0] != 0;
  switch (id) {
    case kPropTextFontId:
      t.fontId = std::uint16_t(n);
      if (n) Store(t.ttFontName, u"");
      break;
    case kPropTextSizeHeight: t.sizeHeight = SizeCode(n, kHeightStep, absolute); break;
    case kPropTextSizeWidth: t.sizeWidth = SizeCode(n, kWidthStep, absolute); break;
    case kPropCharInterspacing: t.charInterspace = std::uint16_t(n + kInterspaceBase); break;
    case kPropSizeInPoints: SetBit(t.textFlags, kTxtSizeInPoints, n); break;
    case kPropTextStyle: t.textStyle = StyleFromWord(n); break;
    case kPropInverse: SetBit(t.textFlags, kTxtInverse, n); break;
    case kPropFormat: Store(t.format, text); break;
    case kPropContent: Store(t.content, text); break;
    case kPropTextAlign: t.alignment = std::uint16_t(std::clamp(n, 0, 2)); break;
    case kPropNoAutoSize: SetBit(t.layoutFlags, kLayNoAutoSize, n); break;
    case kPropIsPrinterTrackText: SetBit(t.layoutFlags, kLayTrackText, n); break;
    case kPropFitTextInRect: SetBit(t.textFlags, kTxtFit, n); break;
    case kPropUnderline69: SetBit(t.styleFlags, kStyUnderline69, n); break;
    case kPropMirror: SetBit(t.styleFlags, kStyMirror, n); break;
    case kPropFontSizeIsFixed: SetBit(t.optionFlags, kOptFontFixed, n); break;
    case kPropTransparent: SetBit(t.optionFlags, kOptTransparent, n); break;
    case kPropFixedFieldLength: SetBit(t.optionFlags, kOptFixedLength, n); break;
    case kPropLogData: SetBit(t.optionFlags, kOptLogData, n); break;
    case kPropFitTextFlags: t.fitTextFlags = std::uint8_t(n); break;
    case kPropMaxFont: t.maxFont = std::uint8_t(n); break;
    case kPropDeletedLine: SetBit(t.extraFlags, kExtStrikeThrough, n); break;
    case kPropFormattingRule: Store(t.formattingRule, text); break;
    case kPropPrinterVariable: SetBit(t.extraFlags, kExtPrinterVariableText, n); break;
    case kPropPrinterPromptText: Store(t.printerPromptText, text); break;
    case kPropPrinterFontName: Store(t.printerFontName, text); break;
    case kPropSecondDatabase: second = n != 0; break;
    case kPropCntStepSize: t.stepSize = n; break;
    case kPropCntGroupSize: t.groupSize = std::uint16_t(n); break;
    case kPropCntSetCounting: t.setCounting = n ? kSetCountingOnText : kSetCountingOffText; break;
    case kPropCntUpdateToDisk: SetBit(t.optionFlags, kOptUpdateToDisk, n); break;
    case kPropCntGlobalCounter: SetBit(t.optionFlags, kOptGlobalCounter, n); break;
    case kPropCntClearOnTime: SetBit(t.optionFlags, kOptClearOnTime, n); break;
    case kPropCntSuppressLeadingZero: SetBit(t.textFlags, kTxtSuppressZeros, n); break;
    case kPropCntCounterType: t.counterType = n; break;
    default: break;
  }
}

void AppendDataSourceLines(std::string& out, int indent, const tagLABEL_TEXT& t, const Extras& x) {
  auto line = [&](int id, const PropValue& v) {
    std::string one;
    MakeCommonFieldStringProperty(one, indent, id, v);
    out += one;
  };
  auto number = [](std::int32_t n) {
    PropValue v;
    v.number = n;
    return v;
  };
  auto wide = [](std::u16string_view w) {
    PropValue v;
    v.wide = w;
    return v;
  };
  const bool trueType = t.fontId == 0;
  line(kPropColorIndex, number(std::int32_t(x.foreground)));
  if (trueType || x.driverBackgrounds) line(kPropColorBackIndex, number(std::int32_t(x.background)));
  line(kPropDataSource, number(t.dataSource - 32));
  const std::u16string_view name = View(t.dataName);
  switch (t.dataSource) {
    case '"':
    case '%':
      line(kPropOtherFieldNames, wide(name));
      line(kPropOtherStartPos, number(t.otherStartPos));
      break;
    case '#':
    case '$':
      line(kPropDbFieldName, wide(name));
      line(kPropDbType, number(t.databaseNumber));
      break;
    default:
      break;
  }
  if (trueType) line(kPropTtFontName, wide(View(t.ttFontName)));
  if (x.driverPrinterVariable) line(kPropPrinterVariable, number(Bit(t.optionFlags, kOptPrinterVariable)));
}

}  // namespace

std::string GetTextFieldDescriptionToText(const tagFIELD& field, const tagLABEL_TEXT& t, bool counter,
                                          const Extras& extras, int indent) {
  std::string out;
  fieldtext::MakeFieldStringCommonHeader(out, indent, counter ? "AUTOTEXT" : "TEXT", field, extras.common);
  for (const PropEntry* e = kTextPropTable; e->id; ++e) {
    PropValue v;
    if (LineValue(e->id, t, counter, extras, v)) MakeTablePropLine(out, kTextPropTable, e->id, v, indent);
  }
  AppendDataSourceLines(out, indent, t, extras);
  fieldtext::CloseFieldString(out, indent);
  return out;
}

void SetTextFieldDescriptionFromText(tagFIELD& field, tagLABEL_TEXT& t, bool counter, const char* block,
                                     Extras& extras) {
  if (!block) return;
  fieldtext::SetCommonFieldPropertiesFromString(field, extras.common, block);
  int code = 0;
  std::int32_t n = 0;
  std::u16string text;
  // Both tables have the key "PRINTERVARIABLE": the text table's line comes before the
  // data source, the data-source table's after it.
  const char* dataSourceLine = nullptr;
  for (const char* p = block, *line = block; (p = GetNextCommonPropertyLine(line = p, &code, &n, text));) {
    if (code == kLineClose) break;
    if (code == kPropPrinterVariable && !dataSourceLine) continue;
    switch (code) {
      case kPropColorIndex:
        extras.foreground = COLORREF(n);
        extras.foregroundGiven = true;
        break;
      case kPropColorBackIndex:
        extras.background = COLORREF(n);
        extras.backgroundGiven = true;
        break;
      case kPropDataSource:
        t.dataSource = char(std::clamp(n, 0, 5) + 32);
        dataSourceLine = line;
        break;
      case kPropOtherFieldNames:
      case kPropDbFieldName:
        Store(t.dataName, text);
        break;
      case kPropDbType:
        t.databaseNumber = std::uint8_t(n);
        break;
      case kPropTtFontName:
        Store(t.ttFontName, text);
        break;
      case kPropOtherStartPos:
        t.otherStartPos = std::uint8_t(n);
        break;
      case kPropPrinterVariable:
        SetBit(t.optionFlags, kOptPrinterVariable, n);
        break;
      default:
        break;
    }
  }
  // The font number decides whether sizes are marked, so it is applied first.
  std::map<int, std::pair<std::int32_t, std::u16string>> lines;
  for (const char* p = block, *line = block; (p = GetNextPropertyLine(line = p, &code, &n, text, kTextPropTable));) {
    if (code == kLineClose) break;
    if (code <= 0 || (IsCounterLine(code) && !counter)) continue;
    if (code == kPropPrinterVariable && dataSourceLine && line >= dataSourceLine) continue;
    lines[code] = {n, text};
  }
  bool second = false;
  if (auto it = lines.find(kPropTextFontId); it != lines.end())
    ApplyLine(kPropTextFontId, it->second.first, it->second.second, t, extras, second);
  for (const auto& [id, value] : lines)
    if (id != kPropTextFontId) ApplyLine(id, value.first, value.second, t, extras, second);
  if (second && t.dataSource == '#') t.dataSource = '$';
}

}  // namespace textprop
