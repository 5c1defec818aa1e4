// The property text of the rich-text field: the "RTF" block with the common lines, the
// field's own lines and the data-source lines, and its reader. The text grows with the
// content: no RTF is ever cut.
#include <string>

#include "engine/core/util/FixedText.h"
#include "engine/fields/FldRtfText.h"
#include "engine/label/files/FieldBlock.h"
#include "engine/label/files/PropRows.h"
#include "engine/label/files/PropText.h"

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

// What the rows need besides the members: the field, and the content it holds while the
// text is written.
struct RtfText {
  CFldRtfText& field;
  std::string content;
};
using RtfTextPropMake = Rows<RtfMembers, RtfText>;
using RtfTextPropRow = RtfTextPropMake::Row;

// The rows in the order the lines are written.
constexpr RtfTextPropRow kRtfTextPropRows[] = {
    RtfTextPropMake::Flag<&RtfMembers::fieldFlags, kRtfInverse>({kRpInverse, "FIELDPROP_TXM_INVERSE", kFlag}),
    RtfTextPropMake::Flag<&RtfMembers::textFlags, kRtfTransparent>(
        {kRpTransparent, "FIELDPROP_TXM_TRANSPARENT", kFlag}),
    RtfTextPropMake::Number<&RtfMembers::originalHeight>({kRpOrgHeight, "FIELDPROP_TXM_ORGFIELDHEIGHT", kUnsigned16}),
    RtfTextPropMake::Number<&RtfMembers::originalWidth>({kRpOrgWidth, "FIELDPROP_TXM_ORGFIELDWIDTH", kUnsigned16}),
    {{kRpContent, "FIELDPROP_TXM_CONTENT", kText8},
     [](const RtfMembers&, const RtfText& c, PropValue& v) { v.bytes = c.content; },
     [](RtfMembers&, RtfText& c, std::int32_t, const std::u16string& text) {
       c.field.SetContent(text.empty() ? std::string() : CFldRtfText::StoredRtfFromWide(text));
     }},
    RtfTextPropMake::Text<&RtfMembers::textFileName>({kRpTextFileName, "FIELDPROP_TXM_TEXTFILENAME", kText}),
};
constexpr auto kRtfEntries = TableOf(kRtfTextPropRows);
const PropEntry* const kRtfTable = kRtfEntries.data();

}  // namespace

plat::HGLOBAL CFldRtfText::GetFieldDescriptionToText(long* length) {
  if (length) *length = 0;
  const RtfText context{*this, Content()};
  fieldtext::BlockWriter block(*this, "RTF");
  WriteRows<RtfMembers, RtfText>(block.Out(), kRtfTextPropRows, kRtfTable, rt_, context, block.Indent());
  block.Common(kPropColorIndex, std::int32_t(GetCurrentRGB(0, rec_.prePrinted) & 0xFFFFFF));
  block.Common(kPropColorBackIndex, std::int32_t(BackgroundColour() & 0xFFFFFF));
  block.Sources(rt_.dataSource, View(rt_.otherFieldNames), View(rt_.dbFieldName), rt_.databaseNumber, false);
  return block.Finish(length);
}

int CFldRtfText::SetFieldDescriptionFromText(const char* block) {
  if (!block) return 0;
  fieldtext::ReadCommonHead(*this, block);
  RtfText context{*this, {}};
  int code = 0;
  std::int32_t n = 0;
  std::u16string text;
  for (const char* p = block; (p = GetNextPropertyLine(p, &code, &n, text, kRtfTable));) {
    if (code == kLineClose) break;
    if (code > 0) ApplyRow<RtfMembers, RtfText>(kRtfTextPropRows, code, n, text, rt_, context);
  }
  const fieldtext::GivenColours colours =
      fieldtext::ReadCommonLines(block, [this](int id, std::int32_t number, const std::u16string& line) {
        fieldtext::TakeSourceLine(rt_, rt_.otherFieldNames, 4, id, number, line);
      });
  fieldtext::ApplyGivenColours(*this, colours);
  rt_.displayFlags |= kRtfBackgroundSet;
  return 1;
}

const proptext::PropEntry* CFldRtfText::PropertyTable() { return kRtfTable; }
