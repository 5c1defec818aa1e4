// The property text of the multi-line text field ("MULTITEXT" block).
#include "engine/fields/FldMultiLineText.h"

plat::HGLOBAL CFldMultiLineText::GetFieldDescriptionToText(long* length) {
  if (length) *length = 0;
  return nullptr;
}
int CFldMultiLineText::SetFieldDescriptionFromText(const char*) { return 0; }
