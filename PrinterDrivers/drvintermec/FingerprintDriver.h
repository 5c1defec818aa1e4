// The Fingerprint driver on the text-printer layer: the printer families, the model table,
// the state of a session and the hooks the layer calls by role.
#pragma once
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "PrinterDrivers/textprinter/TextPrinter.h"
#include "platform/gdi/GdiTypes.h"

// The family is chosen once from the module's file name.
enum class FpFamily { Fingerprint, AutoLabel };
// 0 when the module's name is none of the family names.
int FpFamilyAccepted(const std::string& moduleName, FpFamily* family);
FpFamily ModuleFamily();

// One printer model. Sizes in dots; the resolution in dots per centimetre.
struct FpModel {
  const char* name = "";
  int number = 0, dotsPerCm = 0;
  bool autoLabel = false;
  int maxWidth = 0, maxLength = 0;
  int speedLow = 0, speedHigh = 0, speedDefault = 0;
  int darkLow = 0, darkHigh = 0;
  int capabilities = 0, function91 = 0;
  bool thermalTransfer = false;
  int fontLimit = 0, defaultFont = 0;
  int startAdjust = 0, stopAdjust = 0;  // the session's copy is changed by sub-code 147
  bool ram = false;
};
// The 68 Fingerprint models then the 4 AutoLabel ones, in the keyword table's order.
const std::vector<FpModel>& FpModels();
inline constexpr int kFpFingerprintModels = 68;

// The option words, by what they set.
enum FpOption : int {
  kOptTtfnd, kOptTtf, kOptNv, kOptStp0, kOptEnp0, kOptFc128, kOptPkon, kOptHd, kOptSfd, kOptDb, kOptEr, kOptRf,
  kOptRtc, kOptEdp, kOptVdp, kOptAp, kOptIpon, kOptV, kOptIniFile, kOptCount
};

// A picture's IMAGE LOAD block, kept with its item until the layout goes out.
struct FpPicture {
  std::string block;
  std::vector<std::size_t> rowEnds;  // the block's length after each row
  int width = 0;
  bool empty() const { return block.empty(); }
};

struct FpState {
  FpFamily family = FpFamily::Fingerprint;
  FpModel model;  // the session's copy; all 0 without a model word
  bool hasModel = false;
  bool flags[kOptCount] = {};
  bool printerTrueType = false, downloadTrueType = false;
  int inputState = -1;
  int imageCounter = 0;
  int verticalOffset = 0;
  int mediaType = 0, labelTaken = 0, paperType = 0;
  int startPosition = 0, stopPosition = 0;
  bool sendStart = false, sendStop = false;
  int rfidRetries = INT_MAX, rfidTagAdjust = INT_MAX;
  std::string rfidVoidText;
  std::string comment, programName, iniFile;
  bool variableData = false, dateFormatsUsed = false, jobOpen = false;
  bool orientation180 = false;
  // the program of an AutoLabel job, collected and sent at the label's end
  bool collecting = false;
  std::string autoLabelBuffer;
  std::vector<std::string> downloadedFonts;
  std::vector<FpPicture> pictureBlocks;    // per item, the IMAGE LOAD block prepared
  std::vector<std::string> itemFaces;      // per item, the TrueType face of a text in font 0
  std::vector<int> variableNumbers;        // per item, its VAR number less 1 (-1: none)
  std::vector<std::string> counterExpressions;  // per item, the counter expression of a serial field
  std::string nextFieldName;               // sub-code 128
  std::string trueTypeFace;                // sub-code 108
  int trueTypeStyle = 0;
  int barcodeRecordType = 0;               // the bar type of the last sub-code 33 record
  bool trueTypeInverse = false;
  struct FontFileList* fontList = nullptr;  // the TrueType files, made on the first download
  void* paramsHolder = nullptr;  // the DRIVERPARAMS page while it is open  // the web page link of the session, while it exists
};

inline FpState& Fp(TextPrinterSession* s) { return *static_cast<FpState*>(s->driver); }
inline FpState* FpOf(PRNIO_SESSION* s) { return s ? static_cast<FpState*>(AsTextPrinter(s)->driver) : nullptr; }

bool FpIsSet(const FpState& z, FpOption o);
// The storage device prefix: "c:" with "hd", "RAM:" on a RAM model, else "tmp:".
std::string FpDevice(const FpState& z);
// Label units to dots and back at the model's resolution (0 without one).
int FpUnitsToDots(const FpState& z, int units);
int FpDotsToUnits(const FpState& z, int dots);

// The printer parameter words.
const char* const* FpKeywords(FpFamily family);
ParameterWordHooks FpWordHooks();
// The words of a text parsed into a state of its own (the DRIVERPARAMS page and tests).
void FpParseWords(const char* text, FpFamily family, PRNIO_SESSION* s);

// The printer functions.
const PrinterFunctionRow* FpFunctions(std::size_t* count);
// The DRIVERPARAMS page of the dialogs module (sub-code 162), and its end with the session.
struct PRNIO_DRIVERPARAMS;
PrnWord FpParamsRequest(PRNIO_SESSION* s, const PRNIO_DRIVERPARAMS* record);
void FpDropParamsPage(FpState& z);

// Output: every command goes through here (collected for AutoLabel, else to the port).
int FpWrite(TextPrinterSession* s, const std::string& bytes);
int FpLine(TextPrinterSession* s, const std::string& line);  // with CR LF
int FpSetInputMode(TextPrinterSession* s, int on);

// A value as a Fingerprint string expression: always quoted, a double quote or a control
// character as CHR$(n), so field data is never read as an expression.
std::string FpQuoted(const std::string& text);
// Field data the program may carry: no NUL, STX or EOT and no other control characters
// than CR and LF.
bool FpSanitise(TextPrinterSession* s, ItemKind kind, std::string& data);

// The hooks of the label program.
int FpFormatStart(TextPrinterSession* s);
int FpJobStart(TextPrinterSession* s);
int FpSendLabel(TextPrinterSession* s, int quantity);
int FpWriteText(TextPrinterSession* s, PrnioItem& item);
int FpWriteBarcode(TextPrinterSession* s, PrnioItem& item);
int FpWritePicture(TextPrinterSession* s, PrnioItem& item);
int FpWriteLine(TextPrinterSession* s, PrnioItem& item);
int FpWriteBox(TextPrinterSession* s, PrnioItem& item);
int FpWriteImageLoad(TextPrinterSession* s, int x, int y, const MonoBitmap& bitmap);
int FpSendPicture(TextPrinterSession* s, const FpPicture& picture);

// Date and time escapes as a Fingerprint expression: 1 converted, 0 none, -1 not expressible.
struct FpDateConversion {
  std::string expression, dateFormat, timeFormat;
  bool weekday = false;
};
int FpConvertDateEscapes(const std::string& data, bool autoLabel, FpDateConversion* out);
// The value of a barcode item as the printer reads it (its check digit dropped, its
// function characters as bytes); *converted when it went through the Code 128 encoding.
std::string FpBarcodeValue(TextPrinterSession* s, const PrnioItem& item, bool* converted);
// The Data Matrix size index of rows x columns; 0 for none.
int FpDataMatrixSize(int rows, int columns);

// RFID (sub-codes 194 and 214).
struct FpRfidRecord;
int FpWriteRfidSetup(TextPrinterSession* s);
PrnWord FpRfidRequest(PRNIO_SESSION* s, PrnWord parameter);
PrnWord FpRfidTag(PRNIO_SESSION* s, PrnWord parameter);

// AutoLabel: Base64 (RFC 4648) and the JSON blocks of a collected program.
std::string FpBase64(const std::string& bytes);
std::string FpRenderBlock(const std::string& program);
std::string FpPrintBlock();
std::string FpSettingBlock(const std::string& signal, const std::string& name, const std::string* value);
int FpSendAutoLabelProgram(TextPrinterSession* s);

// The AutoLabel printer's web page (sub-codes 158, 159 and 161): its address, whether it can
// open, the service panel's menu command and the page opened in the user's browser.
std::string FpWebPageAddress(PRNIO_SESSION* s);
bool FpCanOpenWebPage(const FpState& z);
PrnWord FpAddServicePanelItem(PRNIO_SESSION* s, PrnWord menu);
PrnWord FpOpenWebPage(PRNIO_SESSION* s);

// Fonts and metrics.
// The point size of a size code 400-474 (12 outside the table), and the code of a point size.
int FpPointsOfCode(int code);
int FpCodeOfPoints(int points);
const char* FpFontName(const FpState& z, int font);  // the FONT name of a resident code, or null
PrnWord FpEnumFonts(PRNIO_SESSION* s, const PrnWord* a);
PrnWord FpFieldCharStep(PRNIO_SESSION* s, const PrnWord* a);
PrnWord FpFieldFont(PRNIO_SESSION* s, const PrnWord* a);
PrnWord FpBarcodeHeight(PRNIO_SESSION* s, const PrnWord* a);
PrnWord FpBarcodeWidth(PRNIO_SESSION* s, const PrnWord* a);
// The widths of a printer font's characters: a table for a 12-point character of the codes
// 32-255, else a fixed pitch in tenths of a dot; neither for a font measured on the screen.
struct FpCharWidths {
  const std::uint8_t* table = nullptr;
  int pitchTenths = 0;
};
FpCharWidths FpWidthsOfCode(int font);
FpCharWidths FpWidthsOfIniFont(const std::string& printerName);
int FpCharWidth(const std::uint8_t* table, unsigned char code);  // 0 below the blank
// The size of a text in dots as the printer sets it, in a font at a size code; the [Fonts]
// fonts without a table are measured with their screen font on dc (a memory one when null).
struct FpTextSize {
  int width = 0, height = 0;
};
FpTextSize FpMeasureText(const FpState& z, HDC dc, int font, int sizeCode, int style, const std::string& text);
// The screen font of a printer font for the designer's view.
HFONT FpPreviewFont(const FpState& z, int font, int sizeCode, int style, int rotation);
// A text measured character by character with that screen font, and the height of "X".
struct FpScreenMeasure {
  std::vector<int> widths;  // per byte of the text
  int xHeight = 0;
};
FpScreenMeasure FpMeasureOnScreen(const FpState& z, HDC dc, int font, int sizeCode, int style, const std::string& text);
// A resident font of the model: the name listed to the user, the one FONT lines write, its
// screen face and its height factor in tenths.
struct FpResidentFont {
  int code;
  const char* listed;
  const char* printer;
  const char* screen;
  int heightTenths;
};
const FpResidentFont* FpResidentOf(const FpState& z, int code);  // null unless resident on the model
const FpResidentFont* FpFirstResident();
int FpHeightFactorTenths(int font);  // 0 outside the resident codes
// The [Fonts] list of the driver ini file: codes from 159.
struct FpIniFont {
  std::string printerName, screenName;
  int code = 0;
  bool bold = false, italic = false;
};
std::vector<FpIniFont> FpReadIniFonts(const std::string& iniPath);
std::string FpIniPath(const FpState& z);
// A TrueType face's file sent once a session; 1 also when nothing is to send.
int FpDownloadTrueType(TextPrinterSession* s, const std::string& face, int style);
