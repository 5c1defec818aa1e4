// The property text of the rich-text field: the "RTF" block with the common lines, the
// field's own lines and the data-source lines, and its reader. The text grows with the
// content: no RTF is ever cut.
#include <algorithm>
#include <string>

#include "engine/core/util/FixedText.h"
#include "engine/fields/FldRtfText.h"
#include "engine/label/files/FieldText.h"
#include "engine/label/files/PropText.h"
#include "engine/label/model/Label.h"

using fixedtext::Store;
using fixedtext::View;
using namespace proptext;

namespace {

enum RtfPropId : int {
  kRpInverse = 1200,
  kRpTransparent = 1205,
  kRpContent = 1209,
  kRpTextFileName = 1215,
  kRpOrgHeight = 1230,
  kRpOrgWidth = 1231,
};

const PropEntry kRtfPropTable[] = {
    {kRpInverse, "FIELDPROP_TXM_INVERSE", kFlag},
    {kRpTransparent, "FIELDPROP_TXM_TRANSPARENT", kFlag},
    {kRpOrgHeight, "FIELDPROP_TXM_ORGFIELDHEIGHT", kUnsigned16},
    {kRpOrgWidth, "FIELDPROP_TXM_ORGFIELDWIDTH", kUnsigned16},
    {kRpContent, "FIELDPROP_TXM_CONTENT", kText8},
    {kRpTextFileName, "FIELDPROP_TXM_TEXTFILENAME", kText},
    {0, nullptr, 0},
};

template <class T>
void SetBit(T& flags, std::uint32_t bit, bool on) {
  flags = static_cast<T>(on ? (flags | bit) : (flags & ~bit));
}

}  // namespace

plat::HGLOBAL CFldRtfText::GetFieldDescriptionToText(long* length) {
  if (length) *length = 0;
  const std::string content = Content();
  fieldtext::CommonExtras common;
  common.fieldNumber = label_ ? label_->GetWritingFieldNumber() : 0;
  common.orgAutoId = GetFirstSaveId();
  int indent = GetFieldStringIndent();
  std::string out;
  fieldtext::MakeFieldStringCommonHeader(out, indent, "RTF", rec_, common);
  for (const PropEntry* e = kRtfPropTable; e->id; ++e) {
    PropValue v;
    switch (e->id) {
      case kRpInverse: v.number = (rt_.fieldFlags & kRtfInverse) ? 1 : 0; break;
      case kRpTransparent: v.number = (rt_.textFlags & kRtfTransparent) ? 1 : 0; break;
      case kRpOrgHeight: v.number = rt_.originalHeight; break;
      case kRpOrgWidth: v.number = rt_.originalWidth; break;
      case kRpContent: v.bytes = content; break;
      case kRpTextFileName: v.wide = View(rt_.textFileName); break;
      default: continue;
    }
    MakeTablePropLine(out, kRtfPropTable, e->id, v, indent);
  }
  auto line = [&](int id, std::int32_t number, std::u16string_view wide = {}) {
    PropValue v;
    v.number = number;
    v.wide = wide;
    std::string one;
    MakeCommonFieldStringProperty(one, indent, id, v);
    out += one;
  };
  line(kPropColorIndex, std::int32_t(GetCurrentRGB(0, rec_.prePrinted) & 0xFFFFFF));
  line(kPropColorBackIndex, std::int32_t(BackgroundColour() & 0xFFFFFF));
  line(kPropDataSource, rt_.dataSource - 32);
  if (rt_.dataSource == kDataOtherFields) line(kPropOtherFieldNames, 0, View(rt_.otherFieldNames));
  if (rt_.dataSource == kDataDatabase || rt_.dataSource == kDataDatabase2) {
    line(kPropDbFieldName, 0, View(rt_.dbFieldName));
    line(kPropDbType, rt_.databaseNumber);
  }
  fieldtext::CloseFieldString(out, indent);
  if (length) *length = long(out.size()) + 1;
  return plat::GlobalFromBytes(out.c_str(), out.size() + 1);
}

int CFldRtfText::SetFieldDescriptionFromText(const char* block) {
  if (!block) return 0;
  fieldtext::CommonExtras common;
  fieldtext::SetCommonFieldPropertiesFromString(rec_, common, block);
  SetFirstSaveId(common.orgAutoId);
  int code = 0;
  std::int32_t n = 0;
  std::u16string text;
  for (const char* p = block; (p = GetNextPropertyLine(p, &code, &n, text, kRtfPropTable));) {
    if (code == kLineClose) break;
    switch (code) {
      case kRpInverse: SetBit(rt_.fieldFlags, kRtfInverse, n != 0); break;
      case kRpTransparent: SetBit(rt_.textFlags, kRtfTransparent, n != 0); break;
      case kRpOrgHeight: rt_.originalHeight = std::uint16_t(n); break;
      case kRpOrgWidth: rt_.originalWidth = std::uint16_t(n); break;
      case kRpContent: SetContent(text.empty() ? std::string() : StoredRtfFromWide(text)); break;
      case kRpTextFileName: Store(rt_.textFileName, std::u16string_view(text).substr(0, kRtfFileNameChars - 1)); break;
      default: break;
    }
  }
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
      case kPropDataSource: rt_.dataSource = char(std::clamp(n, 0, 4) + 32); break;
      case kPropOtherFieldNames:
        Store(rt_.otherFieldNames, std::u16string_view(text).substr(0, kRtfSourceNameChars - 1));
        break;
      case kPropDbFieldName: Store(rt_.dbFieldName, std::u16string_view(text).substr(0, kRtfDbNameChars - 1)); break;
      case kPropDbType: rt_.databaseNumber = std::uint8_t(n); break;
      default: break;
    }
  }
  fieldtext::ApplyGivenColours(*this, colours);
  rt_.displayFlags |= kRtfBackgroundSet;
  return 1;
}

const proptext::PropEntry* CFldRtfText::PropertyTable() { return kRtfPropTable; }
