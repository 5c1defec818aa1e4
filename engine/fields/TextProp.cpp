#include "engine/fields/TextProp.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <utility>

#include "engine/core/util/FixedText.h"
#include "engine/label/files/PropRows.h"

namespace textprop {

using namespace proptext;

namespace {

using fixedtext::Store;
using fixedtext::View;

bool TextPropBit(std::uint32_t flags, std::uint32_t bit) { return (flags & bit) != 0; }
template <class T>
void TextPropSetBit(T& flags, std::uint32_t bit, bool on) {
  flags = static_cast<T>(on ? (flags | bit) : (flags & ~bit));
}

int TextPropSizeValue(std::uint16_t code, std::uint16_t step) {
  return (code & kSizeMark) ? code & ~kSizeMark : code - step;
}

// The font style keyword's bits: 1 bold, 2 italic, 4 underline, 8 proportional and 16
// monospaced for printer fonts.
int TextPropStyleWord(std::uint16_t style, bool printerFont) {
  if (printerFont && style == kStyleProportional) return 8;
  if (printerFont && style == kStyleMonospaced) return 16;
  return (TextPropBit(style, kStyleBold) ? 1 : 0) | (TextPropBit(style, kStyleItalic) ? 2 : 0) |
         (TextPropBit(style, kStyleUnderline) ? 4 : 0);
}
std::uint16_t TextPropStyleFromWord(int word) {
  if (word == 16) return kStyleMonospaced;
  if (word == 8) return kStyleProportional;
  const int bits = ((word & 1) ? kStyleBold : 0) | ((word & 2) ? kStyleItalic : 0) | ((word & 4) ? kStyleUnderline : 0);
  return std::uint16_t(bits ? (kStyleBase | bits) : 0);
}

// A size read from the text: a marked size, or a magnification of a printer font.
// A negative value is an unmarked code below the step (0 among them): it goes back
// unmarked, whatever the font, so that every code survives the text.
std::uint16_t TextPropSizeCode(int n, std::uint16_t step, bool absolute) {
  if (n < 0 && n >= -int(step)) return std::uint16_t(step + n);
  if (absolute || n > 12) return std::uint16_t(kSizeMark | (n & 0x3FFF));
  return std::uint16_t(step + n);
}

// What the rows need besides the record: the driver's abilities, whether the field counts,
// and the "$" mark a read block carries.
struct RowContext {
  const Extras& extras;
  bool counter;
  bool second = false;
};
using T = tagLABEL_TEXT;
using TextPropMake = Rows<T, RowContext>;
using TextPropRow = TextPropMake::Row;

bool TrueType(const T& t, const RowContext&) { return t.fontId == 0; }
bool Counter(const T&, const RowContext& c) { return c.counter; }
bool AbsoluteSizes(const T& t, const RowContext& c) { return c.extras.driverFreeSizes || t.ttFontName[0] != 0; }

template <std::uint16_t T::*Member, std::uint16_t Step>
constexpr TextPropRow TextPropSize(PropEntry e) {
  return TextPropRow{e,
                     [](const T& t, const RowContext&, PropValue& v) { v.number = TextPropSizeValue(t.*Member, Step); },
                     [](T& t, RowContext& c, std::int32_t n, const std::u16string&) {
                       t.*Member = TextPropSizeCode(n, Step, AbsoluteSizes(t, c));
                     }};
}
template <auto Member, std::uint32_t TextPropBit>
constexpr TextPropRow CounterFlag(PropEntry e) {
  return TextPropMake::Flag<Member, TextPropBit>(e, Counter, true);
}
template <auto Member>
constexpr TextPropRow CounterNumber(PropEntry e) {
  return TextPropMake::Number<Member>(e, Counter, true);
}

// In the order of the table: the lines are written in this order.
constexpr TextPropRow kTextRows[] = {
    {{kPropTextFontId, "FIELDPROP_TXS_TEXTFONTID", kInteger},
     [](const T& t, const RowContext&, PropValue& v) { v.number = t.fontId; },
     [](T& t, RowContext&, std::int32_t n, const std::u16string&) {
       t.fontId = std::uint16_t(n);
       if (n) Store(t.ttFontName, u"");
     }},
    TextPropSize<&T::sizeHeight, kHeightStep>({kPropTextSizeHeight, "FIELDPROP_TXS_TEXTSIZEHEIGHT", kInteger}),
    TextPropSize<&T::sizeWidth, kWidthStep>({kPropTextSizeWidth, "FIELDPROP_TXS_TEXTSIZEWIDTH", kInteger}),
    {{kPropCharInterspacing, "FIELDPROP_TXS_CHARINTERSPACING", kInteger},
     [](const T& t, const RowContext&, PropValue& v) { v.number = int(t.charInterspace) - kInterspaceBase; },
     [](T& t, RowContext&, std::int32_t n, const std::u16string&) {
       t.charInterspace = std::uint16_t(n + kInterspaceBase);
     }},
    TextPropMake::Flag<&T::textFlags, kTxtSizeInPoints>({kPropSizeInPoints, "FIELDPROP_TXS_SIZEINPOINTS", kFlag}),
    {{kPropTextStyle, "FIELDPROP_TXS_TEXTSTYLE", kFontStyle},
     [](const T& t, const RowContext&, PropValue& v) { v.number = TextPropStyleWord(t.textStyle, t.fontId != 0); },
     [](T& t, RowContext&, std::int32_t n, const std::u16string&) { t.textStyle = TextPropStyleFromWord(n); }},
    {{kPropInverse, "FIELDPROP_TXS_INVERSE", kFlag},
     [](const T& t, const RowContext& c, PropValue& v) {
       v.number = (t.fontId == 0 || c.extras.driverInverse) && TextPropBit(t.textFlags, kTxtInverse);
     },
     [](T& t, RowContext&, std::int32_t n, const std::u16string&) { TextPropSetBit(t.textFlags, kTxtInverse, n); }},
    TextPropMake::Text<&T::format>({kPropFormat, "FIELDPROP_TXS_FORMAT", kText}),
    TextPropMake::Text<&T::content>({kPropContent, "FIELDPROP_TXS_CONTENT", kText}),
    {{kPropTextAlign, "FIELDPROP_TXS_TEXTALIGN", kAlignment},
     [](const T& t, const RowContext&, PropValue& v) { v.number = t.alignment; },
     [](T& t, RowContext&, std::int32_t n, const std::u16string&) {
       t.alignment = std::uint16_t(std::clamp(n, 0, 2));
     }},
    TextPropMake::Flag<&T::layoutFlags, kLayNoAutoSize>({kPropNoAutoSize, "FIELDPROP_TXS_NOAUTOSIZE", kFlag}),
    TextPropMake::Flag<&T::layoutFlags, kLayTrackText>(
        {kPropIsPrinterTrackText, "FIELDPROP_TXS_ISPRINTERTRACKTEXT", kFlag}),
    {{kPropFitTextInRect, "FIELDPROP_TXS_FITTEXTINRECT", kFlag},
     [](const T& t, const RowContext&, PropValue& v) { v.number = t.fontId == 0 && TextPropBit(t.textFlags, kTxtFit); },
     [](T& t, RowContext&, std::int32_t n, const std::u16string&) { TextPropSetBit(t.textFlags, kTxtFit, n); }},
    TextPropMake::Flag<&T::styleFlags, kStyUnderline69>({kPropUnderline69, "FIELDPROP_TXS_UNDERLINE69", kFlag},
                                                        TrueType),
    TextPropMake::Flag<&T::styleFlags, kStyMirror>({kPropMirror, "FIELDPROP_TXS_MIRROR", kFlag},
                                                   [](const T&, const RowContext& c) { return c.extras.driverMirror; }),
    TextPropMake::Flag<&T::optionFlags, kOptFontFixed>({kPropFontSizeIsFixed, "FIELDPROP_TXS_FONTSIZEISFIXED", kFlag}),
    TextPropMake::Flag<&T::optionFlags, kOptTransparent>(
        {kPropTransparent, "FIELDPROP_TXS_TRANSPARENT", kFlag},
        [](const T& t, const RowContext& c) { return t.fontId == 0 || c.extras.driverBackgrounds; }),
    TextPropMake::Flag<&T::optionFlags, kOptFixedLength>(
        {kPropFixedFieldLength, "FIELDPROP_TXS_FIXEDFIELDLENGTH", kFlag}),
    TextPropMake::Flag<&T::optionFlags, kOptLogData>({kPropLogData, "FIELDPROP_TXS_LOGDATA", kFlag}),
    TextPropMake::Number<&T::fitTextFlags>({kPropFitTextFlags, "FIELDPROP_TXS_FITTEXTFLAGS", kInteger}),
    TextPropMake::Number<&T::maxFont>({kPropMaxFont, "FIELDPROP_TXS_MAXFONT", kInteger}),
    TextPropMake::Flag<&T::extraFlags, kExtStrikeThrough>({kPropDeletedLine, "FIELDPROP_TXS_DELETEDLINE", kFlag}),
    TextPropMake::Text<&T::formattingRule>({kPropFormattingRule, "FIELDPROP_TXS_FORMATTINGRULE", kText}),
    TextPropMake::Flag<&T::extraFlags, kExtPrinterVariableText>(
        {kPropPrinterVariable, "FIELDPROP_TXS_PRINTERVARIABLE", kFlag}),
    TextPropMake::Text<&T::printerPromptText>({kPropPrinterPromptText, "FIELDPROP_TXS_PRINTERPROMPTTEXT", kText}),
    TextPropMake::Text<&T::printerFontName>({kPropPrinterFontName, "FIELDPROP_TXS_PRINTERFONTNAME", kText}),
    {{kPropSecondDatabase, "FIELDPROP_TXS_SECONDDATABASE", kFlag},
     [](const T&, const RowContext&, PropValue& v) { v.number = 1; },
     [](T&, RowContext& c, std::int32_t n, const std::u16string&) { c.second = n != 0; },
     [](const T& t, const RowContext&) { return t.dataSource == kDataDatabase2; }},
    CounterNumber<&T::stepSize>(cntprop::kStepSize),
    CounterNumber<&T::groupSize>(cntprop::kGroupSize),
    {cntprop::kSetCounting,
     [](const T& t, const RowContext&, PropValue& v) { v.number = t.setCounting == kSetCountingOnText; },
     [](T& t, RowContext&, std::int32_t n, const std::u16string&) {
       t.setCounting = n ? kSetCountingOnText : kSetCountingOffText;
     },
     Counter, true},
    CounterFlag<&T::optionFlags, kOptUpdateToDisk>(cntprop::kUpdateToDisk),
    CounterFlag<&T::optionFlags, kOptGlobalCounter>(cntprop::kGlobalCounter),
    CounterFlag<&T::optionFlags, kOptClearOnTime>(cntprop::kClearOnTime),
    CounterFlag<&T::textFlags, kTxtSuppressZeros>(cntprop::kSuppressLeadingZero),
    CounterNumber<&T::counterType>(cntprop::kCounterType),
};
constexpr auto kTextTable = TableOf(kTextRows);
static_assert(UniqueIds(kTextRows), "the text table finds each row by its id");

// About what a field's block takes, so that it is written without growing its buffer.
constexpr std::size_t kBlockBytes = 2048;

}  // namespace

const PropEntry* const kTextPropTable = kTextTable.data();

namespace {

void AppendDataSourceLines(std::string& out, int indent, const tagLABEL_TEXT& t, const Extras& x) {
  // each line as MakeCommonFieldStringProperty makes it, written in place
  auto line = [&](int id, const PropValue& v) { MakeTablePropLine(out, kDataSourceTable, id, v, indent, 1000); };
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
    case kDataOtherFields:
    case kDataVariable:
      line(kPropOtherFieldNames, wide(name));
      line(kPropOtherStartPos, number(t.otherStartPos));
      break;
    case kDataDatabase:
    case kDataDatabase2:
      line(kPropDbFieldName, wide(name));
      line(kPropDbType, number(t.databaseNumber));
      break;
    default:
      break;
  }
  if (trueType) line(kPropTtFontName, wide(View(t.ttFontName)));
  if (x.driverPrinterVariable) line(kPropPrinterVariable, number(TextPropBit(t.optionFlags, kOptPrinterVariable)));
}

}  // namespace

std::string GetTextFieldDescriptionToText(const tagFIELD& field, const tagLABEL_TEXT& t, bool counter,
                                          const Extras& extras, int indent) {
  std::string out;
  out.reserve(kBlockBytes);
  fieldtext::MakeFieldStringCommonHeader(out, indent, counter ? "AUTOTEXT" : "TEXT", field, extras.common);
  WriteRows<T, RowContext>(out, kTextRows, nullptr, t, RowContext{extras, counter}, indent);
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
        TextPropSetBit(t.optionFlags, kOptPrinterVariable, n);
        break;
      default:
        break;
    }
  }
  // The font number decides whether sizes are marked, so it is applied first.
  std::map<int, std::pair<std::int32_t, std::u16string>> lines;
  for (const char* p = block, *line = block; (p = GetNextPropertyLine(line = p, &code, &n, text, kTextPropTable));) {
    if (code == kLineClose) break;
    if (code <= 0) continue;
    if (code == kPropPrinterVariable && dataSourceLine && line >= dataSourceLine) continue;
    lines[code] = {n, text};
  }
  RowContext context{extras, counter};
  if (auto it = lines.find(kPropTextFontId); it != lines.end())
    ApplyRow<T, RowContext>(kTextRows, kPropTextFontId, it->second.first, it->second.second, t, context);
  for (const auto& [id, value] : lines)
    if (id != kPropTextFontId) ApplyRow<T, RowContext>(kTextRows, id, value.first, value.second, t, context);
  if (context.second && t.dataSource == kDataDatabase) t.dataSource = kDataDatabase2;
}

int GetValue(const T& t, bool counter, const Extras& extras, int id, PropValue& value) {
  if (id == kPropSecondDatabase) return 0;
  return GetRowValue<T, RowContext>(kTextRows, id, t, RowContext{extras, counter}, value);
}

int SetValue(T& t, bool counter, const Extras& extras, int id, const PropValue& value) {
  if (id == kPropSecondDatabase) return 0;
  RowContext context{extras, counter};
  return SetRowValue<T, RowContext>(kTextRows, id, value, t, context);
}

}  // namespace textprop
