// Drawing entry, sizing with the mouse, rotation, external property changes and the
// defaults of a new multi-line text field.
#include "engine/fields/FldMultiLineText.h"

int CFldMultiLineText::Draw(HDC, int) { return 1; }
void CFldMultiLineText::UpdateStatusWindow() {}
void CFldMultiLineText::SetTextFieldProperty(int, const char16_t*, const int*, const RECT*) {}
int CFldMultiLineText::OkToResizeWithMouse() { return 0; }
int CFldMultiLineText::FieldSizeWithMouse_GetFixedRatioAndSizeDirection(int*, int*) { return 0; }
int CFldMultiLineText::FieldSizeWithMouse_KeepMouseSize() { return 0; }
void CFldMultiLineText::FieldSizeWithMouse_Exit(int, RECT*, int, int, int, int) {}
void CFldMultiLineText::MoveChangesToOtherSelectedTextField(CField*, CField*) {}
int CFldMultiLineText::CalcNewOrientRotate() { return (rec_.rotation + 1) % 4; }
void CFldMultiLineText::PostHandleAfterFieldRotated() {}
