// The field types of a label: one entry per type number with the class that makes it.
// The field classes register their creators once at start-up; the label makes fields by
// number through this registry.
#pragma once

class CField;
class CLabel;

using FieldFactory = CField* (*)(CLabel* label);

struct FieldTypeInfo {
  int number;
  const char* className;
};

// Number 4 has no class and is never made.
inline constexpr FieldTypeInfo kFieldTypeTable[] = {
    {.number = 1, .className = "CFldText"},           {.number = 2, .className = "CFldBarcode"},
    {.number = 3, .className = "CFldAutonumText"},    {.number = 5, .className = "CFldGraphic"},
    {.number = 6, .className = "CFldAutonumBarcode"}, {.number = 7, .className = "CFldMultiLineText"},
    {.number = 8, .className = "CFldRectangle"},      {.number = 9, .className = "CFldLine"},
    {.number = 10, .className = "CFldPDF417"},        {.number = 11, .className = "CFldDatamatrix"},
    {.number = 12, .className = "CFldCircle"},        {.number = 13, .className = "CFldCodablock"},
    {.number = 14, .className = "CFldQRCode"},        {.number = 15, .className = "CFldMaxiCode"},
    {.number = 16, .className = "CFldMagStripe"},     {.number = 17, .className = "CFldRfID"},
    {.number = 18, .className = "CFldRtfText"},
};
constexpr int kFieldTypeSlots = 19;

// The entry of a type number; null for numbers without a class (0, 4, past the last).
const FieldTypeInfo* FindFieldType(int number);
// Registers the creator of a type; numbers without a class are refused.
void RegisterFieldType(int type, FieldFactory factory);
// The creator registered for a type; null when none is or the number has no class.
FieldFactory RegisteredFieldType(int type);
