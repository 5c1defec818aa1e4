// The field kinds of a label: one row per type number with what the label knows of the kind
// (its class name, the language text and fallback of its display name, the pattern of its
// automatic names, the data sources it accepts). The field rooms register what only they can
// give (the creator, the property table) once at start-up; the label makes fields by number
// through this registry, and the field base answers the kind's facts from it.
#pragma once
#include <string_view>

#include "engine/core/labelconfig/PropEntry.h"
#include "engine/core/labelif/DataSource.h"
#include "engine/core/language/EngineTextIds.h"

class CField;
class CLabel;

using FieldFactory = CField* (*)(CLabel* label);

struct FieldTypeInfo {
  int number;
  const char* className;
  // Language text of the kind's display name and the name shown when the language lacks it.
  int displayText = 0;
  const char16_t* displayFallback = u"";
  // Automatic field names: "%03d" takes 1, 2, 3 ... until a name is free.
  const char* namePattern = nullptr;
  // The data-source characters the kind accepts, in the order they are offered.
  std::string_view dataSources{};
  // Data sources the kind keeps when a label carries them but never offers.
  std::string_view carriedSources{};
};

// The data-source lists the kinds accept, in the order they are offered.
namespace fieldsources {
inline constexpr char kAll[] = {kDataFixed, kDataOperator, kDataOtherFields, kDataDatabase, kDataDatabase2, '\0'};
inline constexpr char kNotTyped[] = {kDataFixed, kDataOtherFields, kDataDatabase, kDataDatabase2, '\0'};
inline constexpr char kFixedOrDatabase[] = {kDataFixed, kDataDatabase, kDataDatabase2, '\0'};
inline constexpr char kNotTypedOneDatabase[] = {kDataFixed, kDataOtherFields, kDataDatabase, '\0'};
inline constexpr char kFixed[] = {kDataFixed, '\0'};
// Carried, never offered.
inline constexpr char kOtherFieldsOrVariable[] = {kDataOtherFields, kDataVariable, '\0'};
}  // namespace fieldsources

// Number 4 has no class and is never made.
inline constexpr FieldTypeInfo kFieldTypeTable[] = {
    {1, "CFldText", engtext::IDSR_TEXT, u"TEXT", "Text_Fld%03d", fieldsources::kAll},
    {2, "CFldBarcode", engtext::IDSR_BARCODE, u"BAR", "1DBar_Fld%03d", fieldsources::kAll},
    {3, "CFldAutonumText", engtext::IDSR_AUTOTEXT, u"AUTOTEXT", "Text_Fld%03d", fieldsources::kAll},
    {5, "CFldGraphic", engtext::IDSR_GRAPHIC, u"BITMAP", "Graphic_Fld%03d", fieldsources::kFixedOrDatabase},
    {6, "CFldAutonumBarcode", engtext::IDSR_AUTOBAR, u"AUTOBAR", "1DBar_Fld%03d", fieldsources::kAll},
    {7, "CFldMultiLineText", engtext::IDSR_MULTITEXT, u"MULTITEXT", "MText_Fld%03d", fieldsources::kNotTyped},
    {8, "CFldRectangle", engtext::IDSR_RECTANGLE, u"RECTANGLE", "Rect_Fld%03d", fieldsources::kFixed},
    {9, "CFldLine", engtext::IDSR_LINE, u"LINE", "Line_Fld%03d", fieldsources::kFixed},
    {10, "CFldPDF417", engtext::IDSR_PDF417, u"PDF417", "PDF417_Fld%03d", fieldsources::kNotTyped},
    {11, "CFldDatamatrix", engtext::IDSR_DATAMATRIX, u"DATAMATRIX", "Datamatrix_Fld%03d", fieldsources::kNotTyped},
    {12, "CFldCircle", engtext::IDSR_CIRCLE, u"CIRCLE", "Circle_Fld%03d", fieldsources::kFixed},
    {13, "CFldCodablock", engtext::IDSR_CODABLOCKF, u"CODABLOCK-F", "Codablk_Fld%03d", fieldsources::kNotTyped},
    {14, "CFldQRCode", engtext::IDSR_QRCODE, u"QRCODE", "QRCode_Fld%03d", fieldsources::kFixedOrDatabase,
     fieldsources::kOtherFieldsOrVariable},
    {15, "CFldMaxiCode", engtext::IDSR_MAXICODE, u"MaxiCode", "MaxiCode_Fld%03d", fieldsources::kNotTypedOneDatabase},
    {16, "CFldMagStripe", engtext::IDSR_MAGSTRIPE, u"Magnetic Stripe", "MagStripe_Fld%03d", fieldsources::kNotTyped},
    {17, "CFldRfID", engtext::IDSR_RFID, u"RfID", "RfID_Fld%03d", fieldsources::kNotTyped},
    {18, "CFldRtfText", engtext::IDSR_RTFTEXT, u"RTFTEXT", "MText_Fld%03d", fieldsources::kNotTyped},
};
constexpr int kFieldTypeSlots = 19;

// The entry of a type number; null for numbers without a class (0, 4, past the last).
const FieldTypeInfo* FindFieldType(int number);
// Registers the creator of a type and its property table (null: none); numbers without a
// class are refused.
void RegisterFieldType(int type, FieldFactory factory, const proptext::PropEntry* properties = nullptr);
// The creator registered for a type; null when none is or the number has no class.
FieldFactory RegisteredFieldType(int type);
// The property table registered for a type; null when none is.
const proptext::PropEntry* RegisteredFieldProperties(int type);

// The data source after `previous` among those the kind accepts (-1: the first); 0 after
// the last, for a source it does not accept and for a number without a class.
int NextFieldDataSource(int type, int previous);
// Whether the kind accepts the data source (offered or carried).
bool FieldAcceptsDataSource(int type, char dataSource);
