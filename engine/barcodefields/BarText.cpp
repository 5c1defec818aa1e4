#include "engine/barcodefields/BarText.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "engine/label/barcode/BarCheck.h"
#include "engine/label/barcode/BarTypes.h"
#include "engine/core/util/FixedText.h"
#include "engine/label/files/PropRows.h"

namespace bartext {

using namespace proptext;
using namespace bartypes;

namespace {

using fixedtext::Store;
using fixedtext::View;

bool IsUpc(int t) { return t == kUpcA || t == kUpcE; }
bool IsGs1_128(int t) { return t == kEan128 || t == kAiEan128; }

bool Bit(std::uint32_t flags, std::uint32_t bit) { return (flags & bit) != 0; }
template <class T>
void SetBit(T& flags, std::uint32_t bit, bool on) {
  flags = static_cast<T>(on ? (flags | bit) : (flags & ~bit));
}

// The ratio keyword's value of a ratio code and back.
int RatioWord(int code) { return code == kRatio2to1 ? 1 : code == kRatio5to2 ? 2 : code == kRatio7to3 ? 4 : 3; }
std::uint16_t RatioCode(int word) {
  return word == 1 ? kRatio2to1 : word == 2 ? kRatio5to2 : word == 4 ? kRatio7to3 : kRatio3to1;
}

// What the rows need besides the record: whether the field counts.
struct RowContext {
  bool counter;
};
using B = tagLABEL_BARCODE;
using Make = Rows<B, RowContext>;
using Row = Make::Row;

// When a line is written (and, for the lines of one bar type, taken).
bool Bitmap(const B& b, const RowContext&) { return b.printAsBitmap != 0; }
bool DataBar(const B& b, const RowContext&) { return b.barType == kDataBar; }
bool Upc(const B& b, const RowContext&) { return IsUpc(b.barType); }
bool Msi(const B& b, const RowContext&) { return b.barType == kMsi; }
bool Hibc(const B& b, const RowContext&) { return Bit(b.hibcFlags, kHibcData); }
bool Counter(const B&, const RowContext& c) { return c.counter; }
bool SkipDescendersShown(const B& b, const RowContext&) {
  return IsEanUpc(b.barType) && !Bit(b.displayFlags, kDispHumanReadable);
}

// A flag whose line is written (and read) only for the records `when` holds for.
template <auto Member, std::uint32_t Flag>
constexpr Row Only(PropEntry e, Row::When when) {
  return Make::Flag<Member, Flag>(e, when, true);
}
template <auto Member>
constexpr Row OnlyNumber(PropEntry e, Row::When when) {
  return Make::Number<Member>(e, when, true);
}
// A display flag written for a bitmap barcode and cleared on reading for one printed by the
// printer (mirror, keep size).
template <std::uint32_t Flag>
constexpr Row BitmapFlag(PropEntry e) {
  return Row{e, [](const B& b, const RowContext&, PropValue& v) { v.number = Bit(b.displayFlags, Flag); },
             [](B& b, RowContext&, std::int32_t n, const std::u16string&) {
               SetBit(b.displayFlags, Flag, n && b.printAsBitmap);
             },
             Bitmap};
}

// In the order of the table: the lines are written in this order.
constexpr Row kBarRows[] = {
    {{kPropBarType, "FIELDPROP_1DB_BARCODETYPE", kBarcodeType},
     [](const B& b, const RowContext&, PropValue& v) {
       const BarType* type = Find(b.barType);
       v.number = type && type->property ? type->property : 1;
     },
     [](B& b, RowContext&, std::int32_t n, const std::u16string&) {
       const BarType* type = n >= 1 && n <= 25 ? Find(n + 99) : nullptr;
       b.barType = std::uint16_t(type && type->property ? type->code : kCodabar);
     }},
    Make::YesNo<&B::printAsBitmap>({kPropBarPrintAsBitmap, "FIELDPROP_1DB_PRINTASBITMAP", kFlag}),
    Make::Flag<&B::displayFlags, kDispInverse>({kPropBarInverse, "FIELDPROP_1DB_INVERSE", kFlag}),
    BitmapFlag<kDispMirror>({kPropBarMirror, "FIELDPROP_1DB_MIRROR", kFlag}),
    Make::Flag<&B::displayFlags, kDispHumanReadable>({kPropBarHumanReadable, "FIELDPROP_1DB_HUMANREADABLE", kFlag}),
    BitmapFlag<kDispKeepSize>({kPropBarKeepSize, "FIELDPROP_1DB_KEEPSIZE", kFlag}),
    Make::YesNo<&B::includeCheckDigit>({kPropBarIncludeCheckDigit, "FIELDPROP_1DB_INCLUDECHECKDIGIT", kFlag}),
    {{kPropBarSkipDescenders, "FIELDPROP_1DB_SKIPEANDESCENDERS", kFlag},
     [](const B& b, const RowContext&, PropValue& v) { v.number = Bit(b.options, barcheck::kOptSkipDescenders); },
     [](B& b, RowContext& c, std::int32_t n, const std::u16string&) {
       SetBit(b.options, barcheck::kOptSkipDescenders, n && SkipDescendersShown(b, c));
     },
     SkipDescendersShown},
    // read apart: the alignment waits for the data source
    {{kPropBarAlign, "FIELDPROP_1DB_BARALIGN", kAlignment},
     [](const B& b, const RowContext&, PropValue& v) { v.number = b.alignment; },
     [](B& b, RowContext&, std::int32_t n, const std::u16string&) { b.alignment = std::uint16_t(std::clamp(n, 0, 2)); },
     [](const B& b, const RowContext&) { return IsOkWithBarcodeAlign(b); }},
    Make::Text<&B::format>({kPropBarFormat, "FIELDPROP_1DB_FORMAT", kText}),
    Make::Text<&B::content>({kPropBarContent, "FIELDPROP_1DB_CONTENT", kText}),
    // known, never written and ignored on reading
    {{kPropBarFontSizePt, "FIELDPROP_1DB_FONTSIZEPT", kInteger}, [](const B&, const RowContext&, PropValue&) {},
     [](B&, RowContext&, std::int32_t, const std::u16string&) {}, [](const B&, const RowContext&) { return false; }},
    Make::Number<&B::barHeight>({kPropBarHeight, "FIELDPROP_1DB_BARHEIGHT", kInteger}),
    Make::Number<&B::moduleWidth>({kPropBarWidth, "FIELDPROP_1DB_BARWIDTH", kInteger}),
    {{kPropBarRatio, "FIELDPROP_1DB_RATIO", kBarRatio},
     [](const B& b, const RowContext&, PropValue& v) { v.number = RatioWord(b.ratio); },
     [](B& b, RowContext&, std::int32_t n, const std::u16string&) { b.ratio = RatioCode(n); }},
    OnlyNumber<&B::separatorHeight>({kPropBarRssSeparatorHeight, "FIELDPROP_1DB_RSSSEPARATORHEIGHT", kInteger},
                                    DataBar),
    OnlyNumber<&B::segmentsPerRow>({kPropBarRssSegmentsPerRow, "FIELDPROP_1DB_RSSSEGMENTSPERROW", kInteger}, DataBar),
    OnlyNumber<&B::upcCheckDigitPos>({kPropBarUpcCheckDigitPos, "FIELDPROP_1DB_UPCCHECKDIGITSHOWPOS", kTextPosition},
                                     Upc),
    OnlyNumber<&B::upcNumberSystemPos>(
        {kPropBarUpcNumberSystemPos, "FIELDPROP_1DB_UPCNUMBERSYSTEMSHOWPOS", kTextPosition}, Upc),
    Make::YesNo<&B::showQuietZones>({kPropBarShowQuietZones, "FIELDPROP_1DB_SHOWQUIETZONES", kFlag}),
    Make::Flag<&B::longDataFlags, kLongPrinterVariable>({kPropBarPrinterVariable, "FIELDPROP_1DB_PRINTERVARIABLE", kFlag}),
    Make::Text<&B::promptText>({kPropBarPrinterPromptText, "FIELDPROP_1DB_PRINTERPROMPTTEXT", kText}),
    Make::Flag<&B::counterFlags, kCntFixedLength>({kPropBarFixedFieldLength, "FIELDPROP_TXS_FIXEDFIELDLENGTH", kFlag}),
    Make::Flag<&B::hibcFlags, kHibcData>({kPropBarHibcData, "FIELDPROP_1DB_HIBCDATA", kFlag}),
    Only<&B::hibcFlags, kHibcPriSec>({kPropBarIsHibcPriSec, "FIELDPROP_1DB_ISHIBCPRISEC", kFlag}, Hibc),
    Only<&B::hibcFlags, kHibcPrimary>({kPropBarIsHibcPri, "FIELDPROP_1DB_ISHIBCPRI", kFlag}, Hibc),
    Only<&B::hibcFlags, kHibcLicForm>({kPropBarIsHibcLicEan, "FIELDPROP_1DB_ISHIBCLICEAN", kFlag}, Hibc),
    Only<&B::options, barcheck::kOptApplicationId>({kPropBarApplicationId, "FIELDPROP_1DB_APPLICATIONID", kFlag},
                                                   [](const B& b, const RowContext&) { return IsGs1_128(b.barType); }),
    Only<&B::options, barcheck::kOptSscc18>({kPropBarSscc18On, "FIELDPROP_1DB_SSCC18ON", kFlag},
                                            [](const B& b, const RowContext&) { return b.barType == kEan128; }),
    Only<&B::options, barcheck::kOptMsiTwoChecks>({kPropBarMsiTwoChecks, "FIELDPROP_1DB_MSITWOCHECKS", kFlag}, Msi),
    Only<&B::options, barcheck::kOptMsiMod11>({kPropBarMsiIbmMod11, "FIELDPROP_1DB_MSIIBMMOD11", kFlag}, Msi),
    Only<&B::options, barcheck::kOptMsiMod11ErrOn>({kPropBarMsiIbmMod11ErrOn, "FIELDPROP_1DB_MSIIBMMOD11ERRON", kFlag},
                                                   Msi),
    Only<&B::options, barcheck::kOptMsiSkipCheck>({kPropBarMsiSkipCheckDig, "FIELDPROP_1DB_MSISKIPCHECKDIG", kFlag},
                                                  Msi),
    Only<&B::options, barcheck::kOptI25InsertZero>(
        {kPropBarI25InsertZeroDig, "FIELDPROP_1DB_I25INSERTZERODIG", kFlag},
        [](const B& b, const RowContext&) { return b.barType == kInterleaved25; }),
    {{kPropBarRssType, "FIELDPROP_1DB_RSSTYPE", kDataBarKind},
     [](const B& b, const RowContext&, PropValue& v) { v.number = b.options & kDataBarTypeMask; },
     [](B& b, RowContext&, std::int32_t n, const std::u16string&) {
       b.options = std::uint8_t((b.options & ~kDataBarTypeMask) | (n & kDataBarTypeMask));
     },
     DataBar, true},
    OnlyNumber<&B::textFontSize>({kPropBarTextFontSize, "FIELDPROP_1DB_TEXTFONTSIZE", kInteger}, DataBar),
    Make::Flag<&B::counterFlags, kCntLogData>({kPropBarLogData, "FIELDPROP_1DB_LOGDATA", kFlag}),
    OnlyNumber<&B::step>(cntprop::kStepSize, Counter),
    OnlyNumber<&B::groupSize>(cntprop::kGroupSize, Counter),
    {cntprop::kSetCounting, [](const B& b, const RowContext&, PropValue& v) { v.number = b.setCounting == kSetCountingOn; },
     [](B& b, RowContext&, std::int32_t n, const std::u16string&) { b.setCounting = n ? kSetCountingOn : kSetCountingOff; },
     Counter, true},
    Only<&B::counterFlags, kCntUpdateToDisk>(cntprop::kUpdateToDisk, Counter),
    Only<&B::counterFlags, kCntGlobal>(cntprop::kGlobalCounter, Counter),
    Only<&B::counterFlags, kCntClearOnTime>(cntprop::kClearOnTime, Counter),
    OnlyNumber<&B::counterType>(cntprop::kCounterType, Counter),
};
constexpr auto kBarTable = TableOf(kBarRows);

}  // namespace

const PropEntry* const kBarPropTable = kBarTable.data();

namespace {

void AppendDataSourceLines(std::string& out, int indent, const tagLABEL_BARCODE& b, const Extras& extras) {
  auto line = [&](int id, const PropValue& v) {
    std::string one;
    MakeCommonFieldStringProperty(one, indent, id, v);
    out += one;
  };
  line(kPropColorIndex, PropValue{.number = std::int32_t(extras.color)});
  line(kPropDataSource, PropValue{.number = b.dataSource - 32});
  if (extras.driverPrinterVariable)
    line(kPropPrinterVariable, PropValue{.number = Bit(b.counterFlags, kCntPrinterVariable)});
  const std::u16string_view name = View(b.name);
  switch (b.dataSource) {
    case kDataOtherFields:
      line(kPropOtherFieldNames, PropValue{.wide = name});
      line(kPropOtherStartPos, PropValue{.number = b.startPos});
      break;
    case kDataDatabase:
    case kDataDatabase2:
      line(kPropDbFieldName, PropValue{.wide = name});
      line(kPropDbType, PropValue{.number = b.databaseNumber});
      break;
    case kDataVariable:
      line(kPropOtherFieldNames, PropValue{.wide = name});
      break;
    default:
      break;
  }
}

}  // namespace

bool IsOkWithBarcodeAlign(const tagLABEL_BARCODE& b) {
  if (b.dataSource == kDataFixed || b.barType < kFirst || b.barType > kLast) return false;
  switch (b.barType) {
    case kEan13:
    case kEan8:
    case kReserved:
    case kUpcA:
    case kUpcE:
    case kAddOn2:
    case kAddOn5:
    case kItf14:
    case kMs7:
    case kPharmacode:
    case kIntelligentMail:
      return false;
    default:
      return true;
  }
}

std::string GetBarFieldDescriptionToText(const tagFIELD& field, const tagLABEL_BARCODE& b, bool counter,
                                         const Extras& extras, int indent) {
  std::string out;
  fieldtext::MakeFieldStringCommonHeader(out, indent, counter ? "AUTOBAR" : "BAR", field, extras.common);
  WriteRows<B, RowContext>(out, kBarRows, kBarPropTable, b, RowContext{counter}, indent);
  AppendDataSourceLines(out, indent, b, extras);
  fieldtext::CloseFieldString(out, indent);
  return out;
}

void SetBarFieldDescriptionFromText(tagFIELD& field, tagLABEL_BARCODE& b, bool counter, const char* text,
                                    Extras& extras) {
  if (!text) return;
  fieldtext::SetCommonFieldPropertiesFromString(field, extras.common, text);
  int alignment = -1;
  int code = 0;
  std::int32_t n = 0;
  std::u16string t;
  // Both tables have the key "PRINTERVARIABLE": the table's line is the first, the
  // data-source line the one after "DATASOURCE".
  bool printerVariableSeen = false;
  for (const char* p = text; (p = GetNextPropertyLine(p, &code, &n, t, kBarPropTable));) {
    if (code == kLineClose) break;
    if (code == kPropBarPrinterVariable && std::exchange(printerVariableSeen, true)) continue;
    RowContext context{counter};
    if (code == kPropBarAlign)
      alignment = n;
    else if (code > 0)
      ApplyRow<B, RowContext>(kBarRows, code, n, t, b, context);
  }
  bool afterDataSource = false;
  for (const char* p = text; (p = GetNextCommonPropertyLine(p, &code, &n, t));) {
    if (code == kLineClose) break;
    if (code == kPropPrinterVariable && !afterDataSource) continue;
    afterDataSource |= code == kPropDataSource;
    switch (code) {
      case kPropColorIndex:
        extras.color = COLORREF(n);
        break;
      case kPropDataSource:
        b.dataSource = char(std::clamp(n, 0, 5) + 32);
        break;
      case kPropOtherFieldNames:
      case kPropDbFieldName:
        Store(b.name, t);
        break;
      case kPropDbType:
        b.databaseNumber = std::uint8_t(n);
        break;
      case kPropOtherStartPos:
        b.startPos = std::uint8_t(n);
        break;
      case kPropPrinterVariable:
        SetBit(b.counterFlags, kCntPrinterVariable, n);
        break;
      default:
        break;
    }
  }
  // Alignment depends on the data source, whose line comes after the table's.
  b.alignment = alignment >= 0 && IsOkWithBarcodeAlign(b) ? std::uint16_t(std::clamp(alignment, 0, 2)) : 0;
}

int GetValue(const B& b, bool counter, int id, PropValue& value) {
  if (id == kPropBarFontSizePt) return 0;
  return GetRowValue<B, RowContext>(kBarRows, id, b, RowContext{counter}, value);
}

int SetValue(B& b, bool counter, int id, const PropValue& value) {
  if (id == kPropBarFontSizePt) return 0;
  RowContext context{counter};
  return SetRowValue<B, RowContext>(kBarRows, id, value, b, context);
}

}  // namespace bartext
