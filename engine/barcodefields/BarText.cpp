#include "engine/barcodefields/BarText.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "engine/label/barcode/BarCheck.h"
#include "engine/label/barcode/BarTypes.h"
#include "engine/core/util/FixedText.h"

namespace bartext {

using namespace proptext;
using namespace bartypes;

const PropEntry kBarPropTable[] = {
    {kPropBarType, "FIELDPROP_1DB_BARCODETYPE", kBarcodeType},
    {kPropBarPrintAsBitmap, "FIELDPROP_1DB_PRINTASBITMAP", kFlag},
    {kPropBarInverse, "FIELDPROP_1DB_INVERSE", kFlag},
    {kPropBarMirror, "FIELDPROP_1DB_MIRROR", kFlag},
    {kPropBarHumanReadable, "FIELDPROP_1DB_HUMANREADABLE", kFlag},
    {kPropBarKeepSize, "FIELDPROP_1DB_KEEPSIZE", kFlag},
    {kPropBarIncludeCheckDigit, "FIELDPROP_1DB_INCLUDECHECKDIGIT", kFlag},
    {kPropBarSkipDescenders, "FIELDPROP_1DB_SKIPEANDESCENDERS", kFlag},
    {kPropBarAlign, "FIELDPROP_1DB_BARALIGN", kAlignment},
    {kPropBarFormat, "FIELDPROP_1DB_FORMAT", kText},
    {kPropBarContent, "FIELDPROP_1DB_CONTENT", kText},
    {kPropBarFontSizePt, "FIELDPROP_1DB_FONTSIZEPT", kInteger},
    {kPropBarHeight, "FIELDPROP_1DB_BARHEIGHT", kInteger},
    {kPropBarWidth, "FIELDPROP_1DB_BARWIDTH", kInteger},
    {kPropBarRatio, "FIELDPROP_1DB_RATIO", kBarRatio},
    {kPropBarRssSeparatorHeight, "FIELDPROP_1DB_RSSSEPARATORHEIGHT", kInteger},
    {kPropBarRssSegmentsPerRow, "FIELDPROP_1DB_RSSSEGMENTSPERROW", kInteger},
    {kPropBarUpcCheckDigitPos, "FIELDPROP_1DB_UPCCHECKDIGITSHOWPOS", kTextPosition},
    {kPropBarUpcNumberSystemPos, "FIELDPROP_1DB_UPCNUMBERSYSTEMSHOWPOS", kTextPosition},
    {kPropBarShowQuietZones, "FIELDPROP_1DB_SHOWQUIETZONES", kFlag},
    {kPropBarPrinterVariable, "FIELDPROP_1DB_PRINTERVARIABLE", kFlag},
    {kPropBarPrinterPromptText, "FIELDPROP_1DB_PRINTERPROMPTTEXT", kText},
    {kPropBarFixedFieldLength, "FIELDPROP_TXS_FIXEDFIELDLENGTH", kFlag},
    {kPropBarHibcData, "FIELDPROP_1DB_HIBCDATA", kFlag},
    {kPropBarIsHibcPriSec, "FIELDPROP_1DB_ISHIBCPRISEC", kFlag},
    {kPropBarIsHibcPri, "FIELDPROP_1DB_ISHIBCPRI", kFlag},
    {kPropBarIsHibcLicEan, "FIELDPROP_1DB_ISHIBCLICEAN", kFlag},
    {kPropBarApplicationId, "FIELDPROP_1DB_APPLICATIONID", kFlag},
    {kPropBarSscc18On, "FIELDPROP_1DB_SSCC18ON", kFlag},
    {kPropBarMsiTwoChecks, "FIELDPROP_1DB_MSITWOCHECKS", kFlag},
    {kPropBarMsiIbmMod11, "FIELDPROP_1DB_MSIIBMMOD11", kFlag},
    {kPropBarMsiIbmMod11ErrOn, "FIELDPROP_1DB_MSIIBMMOD11ERRON", kFlag},
    {kPropBarMsiSkipCheckDig, "FIELDPROP_1DB_MSISKIPCHECKDIG", kFlag},
    {kPropBarI25InsertZeroDig, "FIELDPROP_1DB_I25INSERTZERODIG", kFlag},
    {kPropBarRssType, "FIELDPROP_1DB_RSSTYPE", kDataBarKind},
    {kPropBarTextFontSize, "FIELDPROP_1DB_TEXTFONTSIZE", kInteger},
    {kPropBarLogData, "FIELDPROP_1DB_LOGDATA", kFlag},
    {kPropCntStepSize, "FIELDPROP_CNT_STEPSIZE", kSigned},
    {kPropCntGroupSize, "FIELDPROP_CNT_GROUPSIZE", kInteger},
    {kPropCntSetCounting, "FIELDPROP_CNT_SETCOUNTING", kFlag},
    {kPropCntUpdateToDisk, "FIELDPROP_CNT_UPDATETODISK", kFlag},
    {kPropCntGlobalCounter, "FIELDPROP_CNT_GLOBALCOUNTER", kFlag},
    {kPropCntClearOnTime, "FIELDPROP_CNT_CLEARONTIME", kFlag},
    {kPropCntCounterType, "FIELDPROP_CNT_COUNTERTYPE", kInteger},
    {0, nullptr, 0},
};

namespace {

using fixedtext::Store;
using fixedtext::View;

bool IsUpc(int t) { return t == kUpcA || t == kUpcE; }
bool IsGs1_128(int t) { return t == kEan128 || t == kAiEan128; }
bool IsHibcPri(const tagLABEL_BARCODE& b) { return (b.hibcFlags & kHibcData) && (b.hibcFlags & kHibcPrimary); }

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

// Whether a line is written, and its value.
bool LineValue(int id, const tagLABEL_BARCODE& b, bool counter, PropValue& v) {
  const int t = b.barType;
  const bool bitmap = b.printAsBitmap != 0;
  switch (id) {
    case kPropBarType: {
      const BarType* type = Find(t);
      v.number = type && type->property ? type->property : 1;
      return true;
    }
    case kPropBarPrintAsBitmap:
      v.number = b.printAsBitmap != 0;
      return true;
    case kPropBarInverse:
      v.number = Bit(b.displayFlags, kDispInverse);
      return true;
    case kPropBarMirror:
      v.number = Bit(b.displayFlags, kDispMirror);
      return bitmap;
    case kPropBarHumanReadable:
      v.number = Bit(b.displayFlags, kDispHumanReadable);
      return true;
    case kPropBarKeepSize:
      v.number = Bit(b.displayFlags, kDispKeepSize);
      return bitmap;
    case kPropBarIncludeCheckDigit:
      v.number = b.includeCheckDigit != 0;
      return true;
    case kPropBarSkipDescenders:
      v.number = Bit(b.options, barcheck::kOptSkipDescenders);
      return IsEanUpc(t) && !Bit(b.displayFlags, kDispHumanReadable);
    case kPropBarAlign:
      v.number = b.alignment;
      return IsOkWithBarcodeAlign(b);
    case kPropBarFormat:
      v.wide = View(b.format);
      return true;
    case kPropBarContent:
      v.wide = View(b.content);
      return true;
    case kPropBarFontSizePt:
      return false;
    case kPropBarHeight:
      v.number = b.barHeight;
      return true;
    case kPropBarWidth:
      v.number = b.moduleWidth;
      return true;
    case kPropBarRatio:
      v.number = RatioWord(b.ratio);
      return true;
    case kPropBarRssSeparatorHeight:
      v.number = b.separatorHeight;
      return t == kDataBar;
    case kPropBarRssSegmentsPerRow:
      v.number = b.segmentsPerRow;
      return t == kDataBar;
    case kPropBarUpcCheckDigitPos:
      v.number = b.upcCheckDigitPos;
      return IsUpc(t);
    case kPropBarUpcNumberSystemPos:
      v.number = b.upcNumberSystemPos;
      return IsUpc(t);
    case kPropBarShowQuietZones:
      v.number = b.showQuietZones != 0;
      return true;
    case kPropBarPrinterVariable:
      v.number = Bit(b.longDataFlags, kLongPrinterVariable);
      return true;
    case kPropBarPrinterPromptText:
      v.wide = View(b.promptText);
      return true;
    case kPropBarFixedFieldLength:
      v.number = Bit(b.counterFlags, kCntFixedLength);
      return true;
    case kPropBarHibcData:
      v.number = Bit(b.hibcFlags, kHibcData);
      return true;
    case kPropBarIsHibcPriSec:
      v.number = Bit(b.hibcFlags, kHibcPriSec);
      return Bit(b.hibcFlags, kHibcData);
    case kPropBarIsHibcPri:
      v.number = IsHibcPri(b);
      return Bit(b.hibcFlags, kHibcData);
    case kPropBarIsHibcLicEan:
      v.number = Bit(b.hibcFlags, kHibcLicForm);
      return Bit(b.hibcFlags, kHibcData);
    case kPropBarApplicationId:
      v.number = Bit(b.options, barcheck::kOptApplicationId);
      return IsGs1_128(t);
    case kPropBarSscc18On:
      v.number = Bit(b.options, barcheck::kOptSscc18);
      return t == kEan128;
    case kPropBarMsiTwoChecks:
      v.number = Bit(b.options, barcheck::kOptMsiTwoChecks);
      return t == kMsi;
    case kPropBarMsiIbmMod11:
      v.number = Bit(b.options, barcheck::kOptMsiMod11);
      return t == kMsi;
    case kPropBarMsiIbmMod11ErrOn:
      v.number = Bit(b.options, barcheck::kOptMsiMod11ErrOn);
      return t == kMsi;
    case kPropBarMsiSkipCheckDig:
      v.number = Bit(b.options, barcheck::kOptMsiSkipCheck);
      return t == kMsi;
    case kPropBarI25InsertZeroDig:
      v.number = Bit(b.options, barcheck::kOptI25InsertZero);
      return t == kInterleaved25;
    case kPropBarRssType:
      v.number = b.options & kDataBarTypeMask;
      return t == kDataBar;
    case kPropBarTextFontSize:
      v.number = b.textFontSize;
      return t == kDataBar;
    case kPropBarLogData:
      v.number = Bit(b.counterFlags, kCntLogData);
      return true;
    case kPropCntStepSize:
      v.number = b.step;
      return counter;
    case kPropCntGroupSize:
      v.number = b.groupSize;
      return counter;
    case kPropCntSetCounting:
      v.number = b.setCounting == kSetCountingOn;
      return counter;
    case kPropCntUpdateToDisk:
      v.number = Bit(b.counterFlags, kCntUpdateToDisk);
      return counter;
    case kPropCntGlobalCounter:
      v.number = Bit(b.counterFlags, kCntGlobal);
      return counter;
    case kPropCntClearOnTime:
      v.number = Bit(b.counterFlags, kCntClearOnTime);
      return counter;
    case kPropCntCounterType:
      v.number = b.counterType;
      return counter;
    default:
      return false;
  }
}

bool IsCounterLine(int id) { return id >= kPropCntStepSize && id <= kPropCntCounterType; }

// Applies one line of the barcode table under its rule.
void ApplyLine(int id, std::int32_t n, const std::u16string& text, tagLABEL_BARCODE& b, bool counter) {
  const int t = b.barType;
  if (IsCounterLine(id) && !counter) return;
  switch (id) {
    case kPropBarType: {
      const BarType* type = n >= 1 && n <= 25 ? Find(n + 99) : nullptr;
      b.barType = std::uint16_t(type && type->property ? type->code : kCodabar);
      break;
    }
    case kPropBarPrintAsBitmap:
      b.printAsBitmap = n != 0;
      break;
    case kPropBarInverse:
      SetBit(b.displayFlags, kDispInverse, n);
      break;
    case kPropBarMirror:
      SetBit(b.displayFlags, kDispMirror, n && b.printAsBitmap);
      break;
    case kPropBarHumanReadable:
      SetBit(b.displayFlags, kDispHumanReadable, n);
      break;
    case kPropBarKeepSize:
      SetBit(b.displayFlags, kDispKeepSize, n && b.printAsBitmap);
      break;
    case kPropBarIncludeCheckDigit:
      b.includeCheckDigit = n != 0;
      break;
    case kPropBarSkipDescenders:
      SetBit(b.options, barcheck::kOptSkipDescenders, n && IsEanUpc(t) && !Bit(b.displayFlags, kDispHumanReadable));
      break;
    case kPropBarAlign:
      b.alignment = std::uint16_t(std::clamp(n, 0, 2));
      break;
    case kPropBarFormat:
      Store(b.format, text);
      break;
    case kPropBarContent:
      Store(b.content, text);
      break;
    case kPropBarHeight:
      b.barHeight = std::uint16_t(n);
      break;
    case kPropBarWidth:
      b.moduleWidth = std::uint16_t(n);
      break;
    case kPropBarRatio:
      b.ratio = RatioCode(n);
      break;
    case kPropBarRssSeparatorHeight:
      if (t == kDataBar) b.separatorHeight = std::uint8_t(n);
      break;
    case kPropBarRssSegmentsPerRow:
      if (t == kDataBar) b.segmentsPerRow = std::uint8_t(n);
      break;
    case kPropBarUpcCheckDigitPos:
      if (IsUpc(t)) b.upcCheckDigitPos = std::uint8_t(n);
      break;
    case kPropBarUpcNumberSystemPos:
      if (IsUpc(t)) b.upcNumberSystemPos = std::uint8_t(n);
      break;
    case kPropBarShowQuietZones:
      b.showQuietZones = n != 0;
      break;
    case kPropBarPrinterVariable:
      SetBit(b.longDataFlags, kLongPrinterVariable, n);
      break;
    case kPropBarPrinterPromptText:
      Store(b.promptText, text);
      break;
    case kPropBarFixedFieldLength:
      SetBit(b.counterFlags, kCntFixedLength, n);
      break;
    case kPropBarHibcData:
      SetBit(b.hibcFlags, kHibcData, n);
      break;
    case kPropBarIsHibcPriSec:
      if (Bit(b.hibcFlags, kHibcData)) SetBit(b.hibcFlags, kHibcPriSec, n);
      break;
    case kPropBarIsHibcPri:
      if (Bit(b.hibcFlags, kHibcData)) SetBit(b.hibcFlags, kHibcPrimary, n);
      break;
    case kPropBarIsHibcLicEan:
      if (Bit(b.hibcFlags, kHibcData)) SetBit(b.hibcFlags, kHibcLicForm, n);
      break;
    case kPropBarApplicationId:
      if (IsGs1_128(t)) SetBit(b.options, barcheck::kOptApplicationId, n);
      break;
    case kPropBarSscc18On:
      if (t == kEan128) SetBit(b.options, barcheck::kOptSscc18, n);
      break;
    case kPropBarMsiTwoChecks:
      if (t == kMsi) SetBit(b.options, barcheck::kOptMsiTwoChecks, n);
      break;
    case kPropBarMsiIbmMod11:
      if (t == kMsi) SetBit(b.options, barcheck::kOptMsiMod11, n);
      break;
    case kPropBarMsiIbmMod11ErrOn:
      if (t == kMsi) SetBit(b.options, barcheck::kOptMsiMod11ErrOn, n);
      break;
    case kPropBarMsiSkipCheckDig:
      if (t == kMsi) SetBit(b.options, barcheck::kOptMsiSkipCheck, n);
      break;
    case kPropBarI25InsertZeroDig:
      if (t == kInterleaved25) SetBit(b.options, barcheck::kOptI25InsertZero, n);
      break;
    case kPropBarRssType:
      if (t == kDataBar) b.options = std::uint8_t((b.options & ~kDataBarTypeMask) | (n & kDataBarTypeMask));
      break;
    case kPropBarTextFontSize:
      if (t == kDataBar) b.textFontSize = std::uint16_t(n);
      break;
    case kPropBarLogData:
      SetBit(b.counterFlags, kCntLogData, n);
      break;
    case kPropCntStepSize:
      b.step = n;
      break;
    case kPropCntGroupSize:
      b.groupSize = std::uint16_t(n);
      break;
    case kPropCntSetCounting:
      b.setCounting = n ? kSetCountingOn : kSetCountingOff;
      break;
    case kPropCntUpdateToDisk:
      SetBit(b.counterFlags, kCntUpdateToDisk, n);
      break;
    case kPropCntGlobalCounter:
      SetBit(b.counterFlags, kCntGlobal, n);
      break;
    case kPropCntClearOnTime:
      SetBit(b.counterFlags, kCntClearOnTime, n);
      break;
    case kPropCntCounterType:
      b.counterType = n;
      break;
    default:
      break;
  }
}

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
    case '"':
      line(kPropOtherFieldNames, PropValue{.wide = name});
      line(kPropOtherStartPos, PropValue{.number = b.startPos});
      break;
    case '#':
    case '$':
      line(kPropDbFieldName, PropValue{.wide = name});
      line(kPropDbType, PropValue{.number = b.databaseNumber});
      break;
    case '%':
      line(kPropOtherFieldNames, PropValue{.wide = name});
      break;
    default:
      break;
  }
}

}  // namespace

bool IsOkWithBarcodeAlign(const tagLABEL_BARCODE& b) {
  if (b.dataSource == ' ' || b.barType < kFirst || b.barType > kLast) return false;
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
  for (const PropEntry* e = kBarPropTable; e->id; ++e) {
    PropValue v;
    if (LineValue(e->id, b, counter, v)) MakeTablePropLine(out, kBarPropTable, e->id, v, indent);
  }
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
    if (code == kPropBarAlign)
      alignment = n;
    else if (code > 0)
      ApplyLine(code, n, t, b, counter);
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

}  // namespace bartext
