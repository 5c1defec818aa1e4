// The text description of a linear barcode field: the common block head, one line per
// entry of the barcode property table, then the data-source lines.
#pragma once
#include <string>

#include "engine/label/barcode/BarRecord.h"
#include "engine/label/files/PropRows.h"
#include "engine/label/model/FieldRecord.h"
#include "engine/label/files/FieldText.h"
#include "engine/label/files/PropText.h"
#include "platform/gdi/GdiTypes.h"

namespace bartext {

// Ids of the barcode property table.
enum BarPropId : int {
  kPropBarInverse = 1300,
  kPropBarMirror = 1301,
  kPropBarHumanReadable = 1302,
  kPropBarKeepSize = 1303,
  kPropBarIncludeCheckDigit = 1304,
  kPropBarSkipDescenders = 1305,
  kPropBarAlign = 1306,
  kPropBarFormat = 1307,
  kPropBarContent = 1308,
  kPropBarFontSizePt = 1309,
  kPropBarType = 1310,
  kPropBarHeight = 1311,
  kPropBarWidth = 1312,
  kPropBarRatio = 1313,
  kPropBarPrintAsBitmap = 1314,
  kPropBarRssSeparatorHeight = 1315,
  kPropBarRssSegmentsPerRow = 1316,
  kPropBarUpcCheckDigitPos = 1317,
  kPropBarUpcNumberSystemPos = 1318,
  kPropBarShowQuietZones = 1319,
  kPropBarPrinterVariable = 1320,
  kPropBarPrinterPromptText = 1321,
  kPropBarLogData = 1322,
  kPropBarFixedFieldLength = 1007,
  kPropBarHibcData = 1330,
  kPropBarIsHibcPriSec = 1331,
  kPropBarIsHibcPri = 1332,
  kPropBarIsHibcLicEan = 1333,
  kPropBarApplicationId = 1340,
  kPropBarSscc18On = 1341,
  kPropBarMsiTwoChecks = 1360,
  kPropBarMsiIbmMod11 = 1361,
  kPropBarMsiIbmMod11ErrOn = 1362,
  kPropBarMsiSkipCheckDig = 1363,
  kPropBarI25InsertZeroDig = 1370,
  kPropBarRssType = 1380,
  kPropBarTextFontSize = 1381,
  // the counter lines: proptext::CounterId
};

// The keyword table, made from the rows of BarText.cpp.
extern const proptext::PropEntry* const kBarPropTable;

// Whether the field may be aligned inside its box: not fixed data, a bar type of 100 to 124
// other than the fixed-size ones.
bool IsOkWithBarcodeAlign(const tagLABEL_BARCODE& bar);

// What the description carries besides the two records.
struct Extras {
  fieldtext::CommonExtras common;
  COLORREF color = 0;                  // "COLORINDEX"
  bool driverPrinterVariable = false;  // the driver answers sub-code 226 for the field type
};

// The whole block: "BAR" (counter: "AUTOBAR"), the common lines, the barcode lines in table
// order, the data-source lines, the closing brace.
std::string GetBarFieldDescriptionToText(const tagFIELD& field, const tagLABEL_BARCODE& bar, bool counter,
                                         const Extras& extras, int indent = 0);

// Applies a block to the field; lines are taken under the rules of each property (counter
// lines only by a counter barcode, mirror and keep size only after print as bitmap ...).
// Alignment is applied once the data source is known. extras.color gets "COLORINDEX".
void SetBarFieldDescriptionFromText(tagFIELD& field, tagLABEL_BARCODE& bar, bool counter, const char* text,
                                    Extras& extras);

// One property by id, as its line carries it (counter: the counter's properties too); the
// font size line, known but never written, is no property. 1 when the barcode has it.
int GetValue(const tagLABEL_BARCODE& bar, bool counter, int id, proptext::PropValue& value);
int SetValue(tagLABEL_BARCODE& bar, bool counter, int id, const proptext::PropValue& value);

}  // namespace bartext
