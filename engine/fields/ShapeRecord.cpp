#include "engine/fields/ShapeRecord.h"

#include <span>

#include "engine/label/files/FieldText.h"
#include "engine/label/files/PropRows.h"
#include "engine/label/files/PropText.h"
#include "platform/ByteOrder.h"

namespace shapefile {

namespace {
std::uint8_t State(const tagFIELD& f) { return std::uint8_t((f.prePrinted ? 1 : 0) | (f.locked ? 2 : 0)); }
void SetState(tagFIELD& f, std::uint8_t state) {
  f.prePrinted = state & 1;
  f.locked = (state >> 1) & 1;
}
}  // namespace

void Write(std::uint8_t* part, std::uint16_t type, const ShapeMembers& s, const tagFIELD& f) {
  const std::uint8_t back = f.backSide ? kBackSideBit : 0;
  plat::PutLe16(part + kThickness, s.thickness);
  plat::PutLe16(part + kLineType, s.lineType);
  if (type == kFieldCircle) {
    part[kFlags] = std::uint8_t((s.circleFlags & ~kBackSideBit) | back);
    part[kCircleColor] = f.headNumber;
    part[kCircleBackColor] = f.headNumberBK;
    part[kCircleState] = State(f);
    return;
  }
  part[kFlags] = back;
  if (type == kFieldLine) part[kLineInvert] = s.invertArea;
  part[kColor] = f.headNumber;
  part[kState] = State(f);
}

void Read(const std::uint8_t* part, std::uint16_t type, ShapeMembers& s, tagFIELD& f) {
  f.backSide = (part[kFlags] & kBackSideBit) ? 1 : 0;
  s.thickness = plat::Le16(part + kThickness);
  s.lineType = plat::Le16(part + kLineType);
  if (type == kFieldCircle) {
    s.circleFlags = std::uint8_t(part[kFlags] & ~kBackSideBit);
    f.headNumber = part[kCircleColor];
    f.headNumberBK = part[kCircleBackColor];
    SetState(f, part[kCircleState]);
    return;
  }
  if (type == kFieldLine) s.invertArea = part[kLineInvert];
  f.headNumber = part[kColor];
  SetState(f, part[kState]);
}

std::size_t ClipBytes(std::uint16_t type) { return type == kFieldRectangle ? 4 : 5; }

void WriteClip(std::uint8_t* out, std::uint16_t type, const ShapeMembers& s) {
  switch (type) {
    case kFieldLine:
      plat::PutLe16(out, s.thickness);
      plat::PutLe16(out + 2, s.lineType);
      out[4] = s.invertArea;
      break;
    case kFieldCircle:
      out[0] = s.circleFlags;
      plat::PutLe16(out + 1, s.thickness);
      plat::PutLe16(out + 3, s.lineType);
      break;
    default:
      plat::PutLe16(out, s.thickness);
      plat::PutLe16(out + 2, s.lineType);
      break;
  }
}

void ReadClip(const std::uint8_t* in, std::uint16_t type, ShapeMembers& s) {
  switch (type) {
    case kFieldLine:
      s.thickness = plat::Le16(in);
      s.lineType = plat::Le16(in + 2);
      s.invertArea = in[4];
      break;
    case kFieldCircle:
      s.circleFlags = in[0];
      s.thickness = plat::Le16(in + 1);
      s.lineType = plat::Le16(in + 3);
      break;
    default:
      s.thickness = plat::Le16(in);
      s.lineType = plat::Le16(in + 2);
      break;
  }
}

}  // namespace shapefile

namespace shapeprop {

using namespace proptext;

namespace {

using ShapeRecordMake = Rows<ShapeMembers, Extras>;
using ShapeRecordRow = ShapeRecordMake::Row;

// A colour the circle's table names; its lines are written and read with the common colour
// lines, after the type's own.
constexpr ShapeRecordRow ColourListed(PropEntry e) {
  return ShapeRecordRow{e, [](const ShapeMembers&, const Extras&, PropValue&) {},
             [](ShapeMembers&, Extras&, std::int32_t, const std::u16string&) {},
             [](const ShapeMembers&, const Extras&) { return false; }};
}

// Each type's rows in the order of its table: the lines are written in this order.
constexpr ShapeRecordRow kLineRows[] = {
    ShapeRecordMake::Number<&ShapeMembers::thickness>({kLineThickness, "FIELDPROP_LINE_LINETHICKNESS", kInteger}),
    ShapeRecordMake::Number<&ShapeMembers::lineType>({kLineLineType, "FIELDPROP_LINE_LINETYPE", kInteger}),
    {{kLineInvertArea, "FIELDPROP_LINE_INVERTAREA", kFlag},
     [](const ShapeMembers& s, const Extras&, PropValue& v) { v.number = s.invertArea; },
     [](ShapeMembers& s, Extras&, std::int32_t n, const std::u16string&) { s.invertArea = n ? 1 : 0; }},
};

constexpr ShapeRecordRow kRectRows[] = {
    ShapeRecordMake::Number<&ShapeMembers::thickness>({kRectThickness, "FIELDPROP_RECT_LINETHICKNESS", kInteger}),
    ShapeRecordMake::Number<&ShapeMembers::lineType>({kRectLineType, "FIELDPROP_RECT_LINETYPE", kInteger}),
};

constexpr ShapeRecordRow kCircleRows[] = {
    ShapeRecordMake::Number<&ShapeMembers::thickness>({kCircleThickness, "FIELDPROP_CIR_LINETHICKNESS", kInteger}),
    ShapeRecordMake::Number<&ShapeMembers::lineType>({kCircleLineType, "FIELDPROP_CIR_LINETYPE", kInteger}),
    ColourListed({kPropColorIndex, "FIELDPROP_COLORINDEX", kColor}),
    ShapeRecordMake::Flag<&ShapeMembers::circleFlags, kCircleFillInterior>(
        {kCircleFill, "FIELDPROP_CIR_FILLINTERIOR", kFlag}),
    ColourListed({kPropColorBackIndex, "FIELDPROP_COLORBACKGINDEX", kColor}),
};

constexpr auto kLineEntries = proptext::TableOf(kLineRows);
constexpr auto kRectEntries = proptext::TableOf(kRectRows);
constexpr auto kCircleEntries = proptext::TableOf(kCircleRows);

std::span<const ShapeRecordRow> RowsOf(std::uint16_t type) {
  switch (type) {
    case kFieldLine: return kLineRows;
    case kFieldRectangle: return kRectRows;
    case kFieldCircle: return kCircleRows;
    default: return {};
  }
}

}  // namespace

const PropEntry* const kLineTable = kLineEntries.data();
const PropEntry* const kRectTable = kRectEntries.data();
const PropEntry* const kCircleTable = kCircleEntries.data();

const PropEntry* TableOf(std::uint16_t type) {
  switch (type) {
    case kFieldLine: return kLineTable;
    case kFieldRectangle: return kRectTable;
    case kFieldCircle: return kCircleTable;
    default: return nullptr;
  }
}

std::string Describe(const tagFIELD& field, const ShapeMembers& s, const Extras& x, int indent) {
  const PropEntry* table = TableOf(field.fieldType);
  const char* keyword = FieldTypeKeyword(field.fieldType);
  if (!table || !keyword) return {};
  std::string out;
  fieldtext::CommonExtras common;
  common.fieldNumber = x.fieldNumber;
  common.orgAutoId = x.orgAutoId;
  fieldtext::MakeFieldStringCommonHeader(out, indent, keyword, field, common);
  WriteRows<ShapeMembers, Extras>(out, RowsOf(field.fieldType), table, s, x, indent);
  std::string line;
  PropValue colour;
  colour.number = std::int32_t(x.foreground);
  MakeCommonFieldStringProperty(line, indent, kPropColorIndex, colour);
  out += line;
  if (field.fieldType == kFieldCircle && (s.circleFlags & kCircleFillInterior)) {
    colour.number = std::int32_t(x.background);
    MakeCommonFieldStringProperty(line, indent, kPropColorBackIndex, colour);
    out += line;
  }
  fieldtext::CloseFieldString(out, indent);
  return out;
}

void Apply(tagFIELD& field, ShapeMembers& s, const char* block, Extras& x) {
  const PropEntry* table = TableOf(field.fieldType);
  if (!block || !table) return;
  fieldtext::CommonExtras common;
  fieldtext::SetCommonFieldPropertiesFromString(field, common, block);
  x.orgAutoId = common.orgAutoId;
  int code = 0;
  std::int32_t n = 0;
  std::u16string text;
  for (const char* p = block; (p = GetNextPropertyLine(p, &code, &n, text, table));) {
    if (code == kLineClose) break;
    if (code > 0) ApplyRow<ShapeMembers, Extras>(RowsOf(field.fieldType), code, n, text, s, x);
  }
  const bool circle = field.fieldType == kFieldCircle;
  for (const char* p = block; (p = GetNextCommonPropertyLine(p, &code, &n, text));) {
    if (code == kLineClose) break;
    if (code == kPropColorIndex) {
      x.foreground = COLORREF(n);
      x.foregroundGiven = true;
      if (field.fieldType == kFieldRectangle) break;
    } else if (code == kPropColorBackIndex && circle) {
      x.background = COLORREF(n);
      x.backgroundGiven = true;
    }
  }
}

int GetValue(std::uint16_t type, int id, const ShapeMembers& s, PropValue& value) {
  if (id == kPropColorIndex || id == kPropColorBackIndex) return 0;
  return GetRowValue<ShapeMembers, Extras>(RowsOf(type), id, s, Extras{}, value);
}

int SetValue(std::uint16_t type, int id, const PropValue& value, ShapeMembers& s) {
  if (id == kPropColorIndex || id == kPropColorBackIndex) return 0;
  Extras x;
  return SetRowValue<ShapeMembers, Extras>(RowsOf(type), id, value, s, x);
}

}  // namespace shapeprop
