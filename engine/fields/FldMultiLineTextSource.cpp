// The data sources of the multi-line text field: refresh from a database column, a label
// variable or other fields, and the patched preview.
#include "engine/fields/FldMultiLineText.h"

int CFldMultiLineText::RefreshField(HDC) { return 1; }
int CFldMultiLineText::PatchFieldWithData(const char16_t*) { return 0; }
int CFldMultiLineText::pCheckSerial(tagLABEL_NEW*, int) { return 1; }
void CFldMultiLineText::UpdateFieldFromOtherFieldData(int, const char16_t*, const char16_t*, int, char16_t*) {}
void CFldMultiLineText::RefreshDataFromOtherFields(int) {}
