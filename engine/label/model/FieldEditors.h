// What a host that edits labels asks of a field beyond its class's operations: the
// property editor of its kind (the host registers one per field type at its start; the
// engine shows no sheet), corner sizing kept to a ratio, and a field dropped onto a turned
// label view.
#pragma once
#include <functional>

#include "platform/gdi/GdiTypes.h"

class CField;

// 1 when the field changed (or, for some kinds, was accepted), 0 otherwise.
using FieldEditor = std::function<int(CField& field, int newField)>;

// An empty editor removes the type's editor.
void RegisterFieldEditor(int fieldType, FieldEditor editor);
const FieldEditor* FindFieldEditor(int fieldType);
// The property sheet of the field's kind through its registered editor; 0 without one or
// for a field that belongs to no label.
int EditFieldProperties(CField& field, int newField);

struct SizingKeys {
  bool shift = false, ctrl = false;
};
// The mouse changes of a corner sizing kept to a ratio (height x 1000 / width; 1000 while
// Ctrl is held, left alone while Shift is held): `start` is the moving corner before the
// changes, `current` the fixed opposite corner. Answers `defaultAnswer` for a field
// without standard sizing, else 0.
int FieldSizeWithMouse_GetFixedRatioAndSizeDirection(CField& field, int handle, int keepRatio, int defaultAnswer,
                                                     POINT start, POINT current, int ratio, int* dx, int* dy,
                                                     SizingKeys keys);
// A field dropped at `drop` (label units) onto a label view turned by the label's view
// rotation: its box placed and its rotation set so that it reads upright in the view.
void FixupDropFieldRectangleForViewRotation(CField& field, POINT drop);
