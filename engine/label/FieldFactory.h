// The field classes register how to make a field of their type number; the label makes
// fields by number through this table (filled once at start-up).
#pragma once

class CField;
class CLabel;

using FieldFactory = CField* (*)(CLabel* label);
constexpr int kFieldTypeSlots = 19;

// Types without a class (0, 4, and numbers past the last) are refused.
void RegisterFieldType(int type, FieldFactory factory);
