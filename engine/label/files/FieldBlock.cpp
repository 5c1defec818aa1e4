#include "engine/label/files/FieldBlock.h"

#include "engine/label/files/PropText.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/Label.h"

namespace fieldtext {

BlockWriter::BlockWriter(CField& field, std::string_view keyword) : indent_(field.GetFieldStringIndent()) {
  CommonExtras common;
  CLabel* label = field.GetLabel();
  common.fieldNumber = label ? label->GetWritingFieldNumber() : 0;
  common.orgAutoId = field.GetFirstSaveId();
  MakeFieldStringCommonHeader(out_, indent_, keyword, field.Record(), common);
}

void BlockWriter::Common(int id, std::int32_t number, std::u16string_view wide) {
  proptext::PropValue v;
  v.number = number;
  v.wide = wide;
  std::string one;
  proptext::MakeCommonFieldStringProperty(one, indent_, id, v);
  out_ += one;
}

void BlockWriter::Database(std::u16string_view column, int number) {
  Common(proptext::kPropDbFieldName, 0, column);
  Common(proptext::kPropDbType, number);
}

void BlockWriter::Sources(char dataSource, std::u16string_view names, std::u16string_view column, int database,
                          bool variableNames) {
  Common(proptext::kPropDataSource, dataSource - 32);
  if (dataSource == kDataOtherFields || (variableNames && dataSource == kDataVariable))
    Common(proptext::kPropOtherFieldNames, 0, names);
  if (dataSource == kDataDatabase || dataSource == kDataDatabase2) Database(column, database);
}

plat::HGLOBAL BlockWriter::Finish(long* length) {
  CloseFieldString(out_, indent_);
  if (length) *length = long(out_.size()) + 1;
  return plat::GlobalFromBytes(out_.c_str(), out_.size() + 1);
}

void ReadCommonHead(CField& field, const char* block) {
  CommonExtras common;
  SetCommonFieldPropertiesFromString(field.Record(), common, block);
  field.SetFirstSaveId(common.orgAutoId);
}

GivenColours ReadCommonLines(const char* block,
                             const std::function<void(int id, std::int32_t number, const std::u16string& text)>& apply) {
  GivenColours colours;
  int code = 0;
  std::int32_t n = 0;
  std::u16string text;
  for (const char* p = block; (p = proptext::GetNextCommonPropertyLine(p, &code, &n, text));) {
    if (code == proptext::kLineClose) break;
    if (code == proptext::kPropColorIndex) {
      colours.foregroundRgb = COLORREF(n);
      colours.foreground = true;
    } else if (code == proptext::kPropColorBackIndex) {
      colours.backgroundRgb = COLORREF(n);
      colours.background = true;
    } else {
      apply(code, n, text);
    }
  }
  return colours;
}

}  // namespace fieldtext
