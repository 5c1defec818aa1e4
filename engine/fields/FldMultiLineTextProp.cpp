// The property text of the multi-line text field: the "MULTITEXT" block with the common
// lines, the field's own lines and the data-source lines, and its reader.
#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/core/util/FixedText.h"
#include "engine/fields/FldMultiLineText.h"
#include "engine/label/files/FieldText.h"
#include "engine/label/model/Label.h"
#include "engine/label/files/PropText.h"

using fixedtext::Store;
using fixedtext::View;
using namespace proptext;

namespace {

enum MultiTextPropId : int {
  kMtpInverse = 1200,
  kMtpSizeInPoints = 1201,
  kMtpDbDataIsData = 1202,
  kMtpKeepFieldBorders = 1203,
  kMtpFontSizeIsFixed = 1204,
  kMtpTransparent = 1205,
  kMtpLineDistance = 1206,
  kMtpTextAlign = 1207,
  kMtpTextStyle = 1208,
  kMtpContent = 1209,
  kMtpTextSizeWidth = 1210,
  kMtpTextFontId = 1211,
  kMtpTextSizeHeight = 1212,
  kMtpCharInterspacing = 1213,
  kMtpTabStops = 1214,
  kMtpTextFileName = 1215,
  kMtpParagraphsToSkip = 1216,
  kMtpParagraphsInclude = 1217,
  kMtpLimitLineChars = 1218,
  kMtpMaxLineCharacters = 1219,
  kMtpIgnoreFormat = 1220,
  kMtpNoAutoSize = 1232,
  kMtpFontSizeNeverChange = 1233,
  kMtpPrinterFontName = 1234,
};

// The field's own lines in the order they are written.
const PropEntry kMultiTextPropTable[] = {
    {kMtpTextFontId, "FIELDPROP_TXM_TEXTFONTID", kInteger},
    {kMtpTextSizeHeight, "FIELDPROP_TXM_TEXTSIZEHEIGHT", kInteger},
    {kMtpTextSizeWidth, "FIELDPROP_TXM_TEXTSIZEWIDTH", kInteger},
    {kMtpCharInterspacing, "FIELDPROP_TXM_CHARINTERSPACING", kInteger},
    {kMtpSizeInPoints, "FIELDPROP_TXM_SIZEINPOINTS", kFlag},
    {kMtpTextStyle, "FIELDPROP_TXM_TEXTSTYLE", kFontStyle},
    {kMtpInverse, "FIELDPROP_TXM_INVERSE", kFlag},
    {kMtpDbDataIsData, "FIELDPROP_TXM_DBDATAISDATA", kFlag},
    {kMtpKeepFieldBorders, "FIELDPROP_TXM_KEEPFIELDBORDERS", kFlag},
    {kMtpFontSizeIsFixed, "FIELDPROP_TXM_FONTSIZEISFIXED", kFlag},
    {kMtpTransparent, "FIELDPROP_TXM_TRANSPARENT", kFlag},
    {kMtpLineDistance, "FIELDPROP_TXM_LINEDISTANCE", kInteger},
    {kMtpContent, "FIELDPROP_TXM_CONTENT", kText},
    {kMtpTextAlign, "FIELDPROP_TXM_TEXTALIGN", kAlignment},
    {kMtpTabStops, "FIELDPROP_TXM_TABSTOPS", kBitList},
    {kMtpTextFileName, "FIELDPROP_TXM_TEXTFILENAME", kText},
    {kMtpParagraphsToSkip, "FIELDPROP_TXM_NOPARAGRAPHSTOSKIP", kInteger},
    {kMtpParagraphsInclude, "FIELDPROP_TXM_NOPARAGRAPHSINCLUDE", kInteger},
    {kMtpLimitLineChars, "FIELDPROP_TXM_LIMITLINECHARS", kFlag},
    {kMtpMaxLineCharacters, "FIELDPROP_TXM_MAXLINECHARACTERS", kInteger},
    {kMtpIgnoreFormat, "FIELDPROP_TXM_IGNOREFORMAT", kFlag},
    {kMtpNoAutoSize, "FIELDPROP_TXM_NOAUTOSIZE", kFlag},
    {kMtpFontSizeNeverChange, "FIELDPROP_TXM_FONTSIZENEVERCHANGE", kFlag},
    {kMtpPrinterFontName, "FIELDPROP_TXM_PRINTERFONTNAME", kText},
    {0, nullptr, 0},
};

constexpr std::uint16_t kSizeMark = 0x4000;
// The description block; the content takes what its first 64 KB leave.
constexpr std::size_t kContentBlockBytes = 64 * 1024;

bool Bit(std::uint32_t flags, std::uint32_t bit) { return (flags & bit) != 0; }
template <class T>
void SetBit(T& flags, std::uint32_t bit, bool on) {
  flags = static_cast<T>(on ? (flags | bit) : (flags & ~bit));
}
int SizeValue(std::uint16_t code, int step) { return (code & kSizeMark) ? code & ~kSizeMark : code - step; }
// A negative value is an unmarked code below the step (0, the default size, among them):
// it goes back unmarked, whatever the font, so that every code survives the text.
std::uint16_t SizeCode(int n, int step, bool absolute) {
  if (n < 0 && n >= -int(step)) return std::uint16_t(step + n);
  if (absolute || n > 12) return std::uint16_t(kSizeMark | (n & 0x3FFF));
  return std::uint16_t(step + n);
}
int StyleWord(std::uint16_t style) {
  if (style == 0x1100) return 16;
  if (style == 0x1102) return 8;
  return (Bit(style, 0x2) ? 1 : 0) | (Bit(style, 0x4) ? 2 : 0) | (Bit(style, 0x8) ? 4 : 0);
}
std::uint16_t StyleFromWord(int word) {
  if (word == 16) return 0x1100;
  if (word == 8) return 0x1102;
  const int bits = ((word & 1) ? 0x2 : 0) | ((word & 2) ? 0x4 : 0) | ((word & 4) ? 0x8 : 0);
  return std::uint16_t(bits ? (0x1000 | bits) : 0);
}

// What the writer asks of the driver.
struct DriverSays {
  bool inverse = false, backgrounds = false, alignment = false;
};

}  // namespace

plat::HGLOBAL CFldMultiLineText::GetFieldDescriptionToText(long* length) {
  if (length) *length = 0;
  const tagLABEL_MULTITEXT& m = mt_;
  const bool trueTypeName = m.ttFontName[0] != 0;
  DriverSays d;
  d.inverse = m.fontId == 0 || Bit(std::uint32_t(Query(subcode::Capabilities)), prncap::kInverse);
  d.backgrounds = trueTypeName || Bit(std::uint32_t(Query(subcode::Capabilities2)), prncap::k2Backgrounds);
  d.alignment = trueTypeName || Query(subcode::DriverAligns, DriverFontNumber()) != 0;
  const bool database = m.dataSource == kDataDatabase || m.dataSource == kDataDatabase2;
  const std::u16string content = Content();

  fieldtext::CommonExtras common;
  common.fieldNumber = label_ ? label_->GetWritingFieldNumber() : 0;
  common.orgAutoId = GetFirstSaveId();
  int indent = GetFieldStringIndent();
  std::string out;
  fieldtext::MakeFieldStringCommonHeader(out, indent, "MULTITEXT", rec_, common);
  for (const PropEntry* e = kMultiTextPropTable; e->id; ++e) {
    PropValue v;
    bool write = true;
    int size = 0;
    switch (e->id) {
      case kMtpTextFontId: v.number = m.fontId; break;
      case kMtpTextSizeHeight: v.number = SizeValue(m.heightCode, 350); break;
      case kMtpTextSizeWidth: v.number = SizeValue(m.widthCode, 300); break;
      case kMtpCharInterspacing: v.number = int(m.spacingCode) - 400; break;
      case kMtpSizeInPoints: v.number = Bit(m.flags, kMtSizeInPoints); break;
      case kMtpTextStyle: v.number = StyleWord(m.style); break;
      case kMtpInverse: v.number = d.inverse && Bit(m.flags, kMtInverse); break;
      case kMtpDbDataIsData: v.number = Bit(m.flags, kMtDbDataIsText); write = database; break;
      case kMtpKeepFieldBorders: v.number = Bit(m.flags, kMtKeepBorders); write = database; break;
      case kMtpFontSizeIsFixed:
        v.number = Bit(m.flags3, kMt3FontSizeFixed);
        write = m.dataSource != kDataFixed;
        break;
      case kMtpTransparent: v.number = Bit(m.flags3, kMt3Transparent); write = d.backgrounds; break;
      case kMtpLineDistance: v.number = m.lineDistance; break;
      case kMtpContent:
        v.wide = content;
        size = int(out.size() < kContentBlockBytes ? kContentBlockBytes - out.size() : 1);
        break;
      case kMtpTextAlign: v.number = m.alignment; write = d.alignment; break;
      case kMtpTabStops: v.number = std::int32_t(m.tabStops); break;
      case kMtpTextFileName: v.wide = View(m.textFileName); break;
      case kMtpParagraphsToSkip: v.number = m.paragraphsToSkip; break;
      case kMtpParagraphsInclude: v.number = m.paragraphsToInclude; break;
      case kMtpLimitLineChars: v.number = m.limitLineChars; break;
      case kMtpMaxLineCharacters: v.number = m.maxLineChars; break;
      case kMtpIgnoreFormat: v.number = m.ignoreFormat; break;
      case kMtpNoAutoSize: v.number = 0; break;
      case kMtpFontSizeNeverChange: v.number = Bit(m.flags3, kMt3FontSizeFixed); break;
      case kMtpPrinterFontName: v.wide = View(m.printerFontName); break;
      default: write = false; break;
    }
    if (write) MakeTablePropLine(out, kMultiTextPropTable, e->id, v, indent, size);
  }
  auto line = [&](int id, std::int32_t number, std::u16string_view wide = {}) {
    PropValue v;
    v.number = number;
    v.wide = wide;
    std::string one;
    MakeCommonFieldStringProperty(one, indent, id, v);
    out += one;
  };
  line(kPropColorIndex, std::int32_t(GetCurrentRGB(0, rec_.prePrinted)));
  if (d.backgrounds) line(kPropColorBackIndex, std::int32_t(GetCurrentRGB(1, rec_.prePrinted)));
  line(kPropDataSource, m.dataSource - 32);
  if (m.dataSource == kDataOtherFields || m.dataSource == kDataVariable)
    line(kPropOtherFieldNames, 0, View(m.sourceNames));
  if (database) {
    line(kPropDbFieldName, 0, View(m.dbFieldName));
    line(kPropDbType, m.databaseNumber);
  }
  if (trueTypeName) line(kPropTtFontName, 0, View(m.ttFontName));
  line(kPropIsTempDatabase, Bit(m.flags, kMtTempDatabase));
  fieldtext::CloseFieldString(out, indent);
  if (length) *length = long(out.size()) + 1;
  return plat::GlobalFromBytes(out.c_str(), out.size() + 1);
}

int CFldMultiLineText::SetFieldDescriptionFromText(const char* block) {
  if (!block) return 0;
  tagLABEL_MULTITEXT& m = mt_;
  m.autoSize = 0;  // never taken from the text
  fieldtext::CommonExtras common;
  fieldtext::SetCommonFieldPropertiesFromString(rec_, common, block);
  SetFirstSaveId(common.orgAutoId);
  int code = 0;
  std::int32_t n = 0;
  std::u16string text;
  fieldtext::GivenColours colours;
  for (const char* p = block; (p = GetNextCommonPropertyLine(p, &code, &n, text));) {
    if (code == kLineClose) break;
    switch (code) {
      case kPropColorIndex:
        colours.foregroundRgb = COLORREF(n);
        colours.foreground = true;
        break;
      case kPropColorBackIndex:
        colours.backgroundRgb = COLORREF(n);
        colours.background = true;
        break;
      case kPropDataSource: m.dataSource = char(std::clamp(n, 0, 5) + 32); break;
      case kPropOtherFieldNames: Store(m.sourceNames, text); break;
      case kPropDbFieldName: Store(m.dbFieldName, text); break;
      case kPropDbType: m.databaseNumber = std::uint8_t(n); break;
      case kPropTtFontName: Store(m.ttFontName, text); break;
      case kPropIsTempDatabase: SetBit(m.flags, kMtTempDatabase, n); break;
      default: break;
    }
  }
  // The sizes depend on the font name read above.
  std::map<int, std::pair<std::int32_t, std::u16string>> lines;
  for (const char* p = block; (p = GetNextPropertyLine(p, &code, &n, text, kMultiTextPropTable));) {
    if (code == kLineClose) break;
    if (code > 0) lines[code] = {n, text};
  }
  const bool absolute = Bit(std::uint32_t(Query(subcode::Capabilities)), prncap::kFreeSizes) || m.ttFontName[0] != 0;
  for (const auto& [id, value] : lines) {
    const std::int32_t v = value.first;
    switch (id) {
      case kMtpTextFontId: m.fontId = std::uint16_t(v); break;
      case kMtpTextSizeHeight: m.heightCode = SizeCode(v, 350, absolute); break;
      case kMtpTextSizeWidth: m.widthCode = SizeCode(v, 300, absolute); break;
      case kMtpCharInterspacing: m.spacingCode = std::uint16_t(v + 400); break;
      case kMtpSizeInPoints: SetBit(m.flags, kMtSizeInPoints, v); break;
      case kMtpTextStyle: m.style = StyleFromWord(v); break;
      case kMtpInverse: SetBit(m.flags, kMtInverse, v); break;
      case kMtpDbDataIsData: SetBit(m.flags, kMtDbDataIsText, v); break;
      case kMtpKeepFieldBorders: SetBit(m.flags, kMtKeepBorders, v); break;
      case kMtpFontSizeIsFixed:
      case kMtpFontSizeNeverChange: SetBit(m.flags3, kMt3FontSizeFixed, v); break;
      case kMtpTransparent: SetBit(m.flags3, kMt3Transparent, v); break;
      case kMtpLineDistance: m.lineDistance = std::uint8_t(v); break;
      case kMtpContent: SetContent(value.second); break;
      case kMtpTextAlign: m.alignment = std::uint16_t(std::clamp(v, 0, 3)); break;
      case kMtpTabStops: m.tabStops = std::uint32_t(v); break;
      case kMtpTextFileName: Store(m.textFileName, value.second); break;
      case kMtpParagraphsToSkip: m.paragraphsToSkip = std::uint8_t(v); break;
      case kMtpParagraphsInclude: m.paragraphsToInclude = std::uint8_t(v); break;
      case kMtpLimitLineChars: m.limitLineChars = std::uint8_t(v); break;
      case kMtpMaxLineCharacters: m.maxLineChars = std::uint16_t(v); break;
      case kMtpIgnoreFormat: m.ignoreFormat = std::uint8_t(v); break;
      case kMtpPrinterFontName: Store(m.printerFontName, value.second); break;
      default: break;
    }
  }
  fieldtext::ApplyGivenColours(*this, colours, fieldtext::NotGiven::BlackOnWhite);
  return 1;
}

const proptext::PropEntry* CFldMultiLineText::PropertyTable() { return kMultiTextPropTable; }
