#include "engine/label/files/FieldBlock.h"

#include "engine/label/files/FieldText.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/Label.h"

namespace fieldblock {

Block Open(CField& field, std::string_view keyword) {
  Block block;
  block.indent = field.GetFieldStringIndent();
  fieldtext::CommonExtras common;
  CLabel* label = field.GetLabel();
  common.fieldNumber = label ? label->GetWritingFieldNumber() : 0;
  common.orgAutoId = field.GetFirstSaveId();
  fieldtext::MakeFieldStringCommonHeader(block.out, block.indent, keyword, field.Record(), common);
  return block;
}

plat::HGLOBAL Close(Block& block, long* length) {
  fieldtext::CloseFieldString(block.out, block.indent);
  if (length) *length = long(block.out.size() + 1);
  return plat::GlobalFromBytes(block.out.c_str(), block.out.size() + 1);
}

void ReadCommon(CField& field, const char* text) {
  fieldtext::CommonExtras common;
  fieldtext::SetCommonFieldPropertiesFromString(field.Record(), common, text);
  field.SetFirstSaveId(common.orgAutoId);
}

}  // namespace fieldblock
