// The text description of a single-line text field: the common block head, one line per
// entry of the text property table, then the data-source lines; and its reader.
#pragma once
#include <string>

#include "engine/fields/TextRecord.h"
#include "engine/label/files/PropRows.h"
#include "engine/label/model/FieldRecord.h"
#include "engine/label/files/FieldText.h"
#include "engine/label/files/PropText.h"
#include "platform/gdi/GdiTypes.h"

namespace textprop {

// Ids of the text property table.
enum TextPropId : int {
  kPropInverse = 1000,
  kPropFitTextInRect = 1001,
  kPropSizeInPoints = 1002,
  kPropUnderline69 = 1003,
  kPropMirror = 1004,
  kPropFontSizeIsFixed = 1005,
  kPropTransparent = 1006,
  kPropFixedFieldLength = 1007,
  kPropLogData = 1008,
  kPropFormat = 1009,
  kPropContent = 1010,
  kPropTextAlign = 1011,
  kPropTextStyle = 1012,
  kPropTextSizeWidth = 1013,
  kPropTextFontId = 1014,
  kPropTextSizeHeight = 1015,
  kPropCharInterspacing = 1016,
  kPropFitTextFlags = 1017,
  kPropMaxFont = 1018,
  kPropNoAutoSize = 1019,
  kPropDeletedLine = 1020,
  kPropFormattingRule = 1021,
  kPropPrinterVariable = 1022,
  kPropPrinterPromptText = 1023,
  kPropPrinterFontName = 1024,
  kPropIsPrinterTrackText = 1025,
  // Marks a "$" field, whose data-source word is the same as a "#" field's.
  kPropSecondDatabase = 1026,
  // the counter lines: proptext::CounterId
};

// The keyword table, made from the rows of TextProp.cpp.
extern const proptext::PropEntry* const kTextPropTable;

// What the description needs of the label and its driver, and what reading gives back
// besides the two records.
struct Extras {
  fieldtext::CommonExtras common;
  COLORREF foreground = 0;             // "COLORINDEX"
  COLORREF background = 0xFFFFFF;      // "COLORBACKGINDEX"
  bool foregroundGiven = false;        // set by the reader
  bool backgroundGiven = false;
  bool driverInverse = false;          // inverse printer fonts (capability 0x8 of sub-code 1)
  bool driverFreeSizes = false;        // free text sizes (capability 0x8000 of sub-code 1)
  bool driverBackgrounds = false;      // background colours (0x40000 of sub-code 91)
  bool driverMirror = false;           // the label's printer mirrors text
  bool driverPrinterVariable = false;  // sub-code 226 answers for the field type
};

// The whole block: "TEXT" (counter: "AUTOTEXT"), the common lines, the text lines in table
// order, the data-source lines, the closing brace.
std::string GetTextFieldDescriptionToText(const tagFIELD& field, const tagLABEL_TEXT& text, bool counter,
                                          const Extras& extras, int indent = 0);

// Applies a block: first the common and data-source lines, then the text table with its
// conversions of sizes, styles and interspace. Counter lines only for a counter field.
void SetTextFieldDescriptionFromText(tagFIELD& field, tagLABEL_TEXT& text, bool counter, const char* block,
                                     Extras& extras);

// One property by id, as its line carries it (counter: the counter's properties too); the
// "$" mark of a read block is no property. 1 when the text has it.
int GetValue(const tagLABEL_TEXT& text, bool counter, const Extras& extras, int id, proptext::PropValue& value);
int SetValue(tagLABEL_TEXT& text, bool counter, const Extras& extras, int id, const proptext::PropValue& value);

}  // namespace textprop
