// The property text of the multi-line text field: the "MULTITEXT" block with the common
// lines, the field's own lines and the data-source lines, and its reader.
#include <algorithm>
#include <map>
#include <span>
#include <string>
#include <utility>

#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "engine/core/util/FixedText.h"
#include "engine/fields/FldMultiLineText.h"
#include "engine/label/files/FieldBlock.h"
#include "engine/label/files/PropRows.h"
#include "engine/label/files/PropText.h"

using fixedtext::Store;
using fixedtext::View;
using namespace proptext;

namespace {

using enum multitextprop::MultiTextPropId;

constexpr std::uint16_t kMultiLineTextPropSizeMark = 0x4000;
// The description block; the content takes what its first 64 KB leave.
constexpr std::size_t kContentBlockBytes = 64 * 1024;

bool Bit(std::uint32_t flags, std::uint32_t bit) { return (flags & bit) != 0; }
template <class T>
void SetBit(T& flags, std::uint32_t bit, bool on) {
  flags = static_cast<T>(on ? (flags | bit) : (flags & ~bit));
}
int SizeValue(std::uint16_t code, int step) {
  return (code & kMultiLineTextPropSizeMark) ? code & ~kMultiLineTextPropSizeMark : code - step;
}
// A negative value is an unmarked code below the step (0, the default size, among them):
// it goes back unmarked, whatever the font, so that every code survives the text.
std::uint16_t SizeCode(int n, int step, bool absolute) {
  if (n < 0 && n >= -int(step)) return std::uint16_t(step + n);
  if (absolute || n > 12) return std::uint16_t(kMultiLineTextPropSizeMark | (n & 0x3FFF));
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

// What the rows need besides the record: the field, what the writer asks of the driver, and
// whether read sizes are absolute.
struct MultiTextContext {
  CFldMultiLineText& field;
  bool inverse = false, backgrounds = false;
  bool absolute = false;
};
using M = tagLABEL_MULTITEXT;
using MultiLineTextPropMake = Rows<M, MultiTextContext>;
using MultiLineTextPropRow = MultiLineTextPropMake::Row;

bool Database(const M& m, const MultiTextContext&) { return m.dataSource == kDataDatabase || m.dataSource == kDataDatabase2; }

template <std::uint16_t M::*Member, int Step>
constexpr MultiLineTextPropRow Size(PropEntry e) {
  return MultiLineTextPropRow{
      e, [](const M& m, const MultiTextContext&, PropValue& v) { v.number = SizeValue(m.*Member, Step); },
      [](M& m, MultiTextContext& c, std::int32_t n, const std::u16string&) {
        m.*Member = SizeCode(n, Step, c.absolute);
      }};
}

// The field's own lines in the order they are written.
constexpr MultiLineTextPropRow kMultiLineTextPropRows[] = {
    MultiLineTextPropMake::Number<&M::fontId>({kMtpTextFontId, "FIELDPROP_TXM_TEXTFONTID", kInteger}),
    Size<&M::heightCode, 350>({kMtpTextSizeHeight, "FIELDPROP_TXM_TEXTSIZEHEIGHT", kInteger}),
    Size<&M::widthCode, 300>({kMtpTextSizeWidth, "FIELDPROP_TXM_TEXTSIZEWIDTH", kInteger}),
    {{kMtpCharInterspacing, "FIELDPROP_TXM_CHARINTERSPACING", kInteger},
     [](const M& m, const MultiTextContext&, PropValue& v) { v.number = int(m.spacingCode) - 400; },
     [](M& m, MultiTextContext&, std::int32_t n, const std::u16string&) { m.spacingCode = std::uint16_t(n + 400); }},
    MultiLineTextPropMake::Flag<&M::flags, kMtSizeInPoints>({kMtpSizeInPoints, "FIELDPROP_TXM_SIZEINPOINTS", kFlag}),
    {{kMtpTextStyle, "FIELDPROP_TXM_TEXTSTYLE", kFontStyle},
     [](const M& m, const MultiTextContext&, PropValue& v) { v.number = StyleWord(m.style); },
     [](M& m, MultiTextContext&, std::int32_t n, const std::u16string&) { m.style = StyleFromWord(n); }},
    {{kMtpInverse, "FIELDPROP_TXM_INVERSE", kFlag},
     [](const M& m, const MultiTextContext& c, PropValue& v) { v.number = c.inverse && Bit(m.flags, kMtInverse); },
     [](M& m, MultiTextContext&, std::int32_t n, const std::u16string&) { SetBit(m.flags, kMtInverse, n); }},
    MultiLineTextPropMake::Flag<&M::flags, kMtDbDataIsText>({kMtpDbDataIsData, "FIELDPROP_TXM_DBDATAISDATA", kFlag},
                                                            Database),
    MultiLineTextPropMake::Flag<&M::flags, kMtKeepBorders>(
        {kMtpKeepFieldBorders, "FIELDPROP_TXM_KEEPFIELDBORDERS", kFlag}, Database),
    MultiLineTextPropMake::Flag<&M::flags3, kMt3FontSizeFixed>(
        {kMtpFontSizeIsFixed, "FIELDPROP_TXM_FONTSIZEISFIXED", kFlag},
        [](const M& m, const MultiTextContext&) { return m.dataSource != kDataFixed; }),
    MultiLineTextPropMake::Flag<&M::flags3, kMt3Transparent>(
        {kMtpTransparent, "FIELDPROP_TXM_TRANSPARENT", kFlag},
        [](const M&, const MultiTextContext& c) { return c.backgrounds; }),
    MultiLineTextPropMake::Number<&M::lineDistance>({kMtpLineDistance, "FIELDPROP_TXM_LINEDISTANCE", kInteger}),
    // the content's line is written apart: it takes what the block's first 64 KB leave
    {{kMtpContent, "FIELDPROP_TXM_CONTENT", kText},
     [](const M&, const MultiTextContext&, PropValue&) {},
     [](M&, MultiTextContext& c, std::int32_t, const std::u16string& text) { c.field.SetContent(text); },
     [](const M&, const MultiTextContext&) { return false; }},
    {{kMtpTextAlign, "FIELDPROP_TXM_TEXTALIGN", kAlignment},
     [](const M& m, const MultiTextContext&, PropValue& v) { v.number = m.alignment; },
     [](M& m, MultiTextContext&, std::int32_t n, const std::u16string&) {
       m.alignment = std::uint16_t(std::clamp(n, 0, 3));
     }},
    MultiLineTextPropMake::Number<&M::tabStops>({kMtpTabStops, "FIELDPROP_TXM_TABSTOPS", kBitList}),
    MultiLineTextPropMake::Text<&M::textFileName>({kMtpTextFileName, "FIELDPROP_TXM_TEXTFILENAME", kText}),
    MultiLineTextPropMake::Number<&M::paragraphsToSkip>(
        {kMtpParagraphsToSkip, "FIELDPROP_TXM_NOPARAGRAPHSTOSKIP", kInteger}),
    MultiLineTextPropMake::Number<&M::paragraphsToInclude>(
        {kMtpParagraphsInclude, "FIELDPROP_TXM_NOPARAGRAPHSINCLUDE", kInteger}),
    MultiLineTextPropMake::Number<&M::limitLineChars>({kMtpLimitLineChars, "FIELDPROP_TXM_LIMITLINECHARS", kFlag}),
    MultiLineTextPropMake::Number<&M::maxLineChars>(
        {kMtpMaxLineCharacters, "FIELDPROP_TXM_MAXLINECHARACTERS", kInteger}),
    MultiLineTextPropMake::Number<&M::ignoreFormat>({kMtpIgnoreFormat, "FIELDPROP_TXM_IGNOREFORMAT", kFlag}),
    // written as no for the printers that read it; the size follows the content regardless
    {{kMtpNoAutoSize, "FIELDPROP_TXM_NOAUTOSIZE", kFlag},
     [](const M&, const MultiTextContext&, PropValue& v) { v.number = 0; },
     [](M&, MultiTextContext&, std::int32_t, const std::u16string&) {}},
    MultiLineTextPropMake::Flag<&M::flags3, kMt3FontSizeFixed>(
        {kMtpFontSizeNeverChange, "FIELDPROP_TXM_FONTSIZENEVERCHANGE", kFlag}),
    MultiLineTextPropMake::Text<&M::printerFontName>({kMtpPrinterFontName, "FIELDPROP_TXM_PRINTERFONTNAME", kText}),
};
constexpr auto kMultiTextEntries = TableOf(kMultiLineTextPropRows);
const PropEntry* const kMultiTextTable = kMultiTextEntries.data();
constexpr std::size_t kContentRow = 12;
static_assert(kMultiLineTextPropRows[kContentRow].entry.id == kMtpContent, "the content line is written apart");
const std::span<const MultiLineTextPropRow> kRowsBeforeContent(kMultiLineTextPropRows, kContentRow);
const std::span<const MultiLineTextPropRow> kRowsAfterContent(kMultiLineTextPropRows + kContentRow + 1,
                                                              std::size(kMultiLineTextPropRows) - kContentRow - 1);

}  // namespace

plat::HGLOBAL CFldMultiLineText::GetFieldDescriptionToText(long* length) {
  if (length) *length = 0;
  const tagLABEL_MULTITEXT& m = mt_;
  const bool trueTypeName = m.ttFontName[0] != 0;
  MultiTextContext c{*this};
  c.inverse = m.fontId == 0 || Bit(std::uint32_t(Printer().Capabilities()), prncap::kInverse);
  c.backgrounds = trueTypeName || Bit(std::uint32_t(Printer().Capabilities2()), prncap::k2Backgrounds);
  const std::u16string content = Content();

  fieldtext::BlockWriter block(*this, "MULTITEXT");
  std::string& out = block.Out();
  WriteRows<M, MultiTextContext>(out, kRowsBeforeContent, kMultiTextTable, m, c, block.Indent());
  PropValue contentValue;
  contentValue.wide = content;
  MakeTablePropLine(out, kMultiTextTable, kMtpContent, contentValue, block.Indent(),
                    int(out.size() < kContentBlockBytes ? kContentBlockBytes - out.size() : 1));
  WriteRows<M, MultiTextContext>(out, kRowsAfterContent, kMultiTextTable, m, c, block.Indent());
  block.Common(kPropColorIndex, std::int32_t(GetCurrentRGB(0, rec_.prePrinted)));
  if (c.backgrounds) block.Common(kPropColorBackIndex, std::int32_t(GetCurrentRGB(1, rec_.prePrinted)));
  block.Sources(m.dataSource, View(m.sourceNames), View(m.dbFieldName), m.databaseNumber, true);
  if (trueTypeName) block.Common(kPropTtFontName, 0, View(m.ttFontName));
  block.Common(kPropIsTempDatabase, Bit(m.flags, kMtTempDatabase));
  return block.Finish(length);
}

int CFldMultiLineText::SetFieldDescriptionFromText(const char* block) {
  if (!block) return 0;
  tagLABEL_MULTITEXT& m = mt_;
  m.autoSize = 0;  // never taken from the text
  fieldtext::ReadCommonHead(*this, block);
  const fieldtext::GivenColours colours =
      fieldtext::ReadCommonLines(block, [&m](int id, std::int32_t n, const std::u16string& text) {
        if (fieldtext::TakeSourceLine(m, m.sourceNames, 5, id, n, text)) return;
        switch (id) {
          case kPropTtFontName: Store(m.ttFontName, text); break;
          case kPropIsTempDatabase: SetBit(m.flags, kMtTempDatabase, n); break;
          default: break;
        }
      });
  // The sizes depend on the font name read above; the lines are applied in the order of
  // their ids.
  MultiTextContext c{*this};
  c.absolute = Bit(std::uint32_t(Printer().Capabilities()), prncap::kFreeSizes) || m.ttFontName[0] != 0;
  int code = 0;
  std::int32_t n = 0;
  std::u16string text;
  std::map<int, std::pair<std::int32_t, std::u16string>> lines;
  for (const char* p = block; (p = GetNextPropertyLine(p, &code, &n, text, kMultiTextTable));) {
    if (code == kLineClose) break;
    if (code > 0) lines[code] = {n, text};
  }
  for (const auto& [id, value] : lines)
    ApplyRow<M, MultiTextContext>(kMultiLineTextPropRows, id, value.first, value.second, m, c);
  fieldtext::ApplyGivenColours(*this, colours, fieldtext::NotGiven::BlackOnWhite);
  return 1;
}

const proptext::PropEntry* CFldMultiLineText::PropertyTable() { return kMultiTextTable; }

// The face: the content is the field's content calls' (its line is written apart). Values
// are read with the writer's view of the driver and set with the reader's.
int CFldMultiLineText::GetProperty(int id, PropValue& value) const {
  if (id == kMtpContent) return 0;
  // only the content's row, left out above, changes the field through its context
  MultiTextContext c{const_cast<CFldMultiLineText&>(*this)};
  c.inverse = mt_.fontId == 0 || Bit(std::uint32_t(Printer().Capabilities()), prncap::kInverse);
  c.backgrounds = mt_.ttFontName[0] != 0 || Bit(std::uint32_t(Printer().Capabilities2()), prncap::k2Backgrounds);
  return GetRowValue<M, MultiTextContext>(kMultiLineTextPropRows, id, mt_, c, value);
}

int CFldMultiLineText::SetProperty(int id, const PropValue& value) {
  if (id == kMtpContent) return 0;
  MultiTextContext c{*this};
  c.absolute = Bit(std::uint32_t(Printer().Capabilities()), prncap::kFreeSizes) || mt_.ttFontName[0] != 0;
  return SetRowValue<M, MultiTextContext>(kMultiLineTextPropRows, id, value, mt_, c);
}
