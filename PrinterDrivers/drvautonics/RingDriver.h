// The RING driver's session: the frame's words, then the driver's own state, and the
// operations the driver's files share.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "PrinterDrivers/drvautonics/RingOptions.h"
#include "PrinterDrivers/drvautonics/RingRegions.h"
#include "PrinterDrivers/drvautonics/RingSettings.h"
#include "PrinterDrivers/framework/DriverFrame.h"
#include "PrinterDrivers/framework/DriverRecords.h"
#include "PrinterDrivers/shared/DriverOutput.h"
#include "platform/gdi/Owned.h"

struct ComPort;
struct PRNIO_DRIVERPARAMS;

// The module names the driver starts under, and its settings folder (from "OvMaster.ini",
// else "OvnRoot.ini" beside the module; the module's folder when neither names one).
int RingModuleNameAccepted(std::string_view moduleFileName);
std::filesystem::path RingSetupFolderFor(const std::filesystem::path& moduleFolder);
const std::filesystem::path& RingSettingsFolder();
void SetRingSettingsFolder(const std::filesystem::path& folder);

// A variable-data box the printer keeps for a field.
struct RingFieldBox {
  std::int32_t key1 = 0, key2 = 0;
  PrnRect rect{};
  bool dataPending = false;
  int sequence = 0;
};
inline constexpr int kRingMaxBoxes = 100;

// The engine's size codes for fonts and bars: a code is its base plus the value (a
// multiplier, a pitch, a ratio), or a scalable size itself with the size flag set.
struct RingSizeCodeBases {
  int width, height, pitch, ratio, sizeFlag;
};
inline constexpr RingSizeCodeBases kRingSizeCode{300, 350, 400, 200, 0x4000};
// The size a code stands for against its base.
inline int RingSizeOf(int code, int base) {
  return (code & kRingSizeCode.sizeFlag) ? (code & (kRingSizeCode.sizeFlag - 1)) : code - base;
}

// The next field's counter block (sub-code 13): the third word is the signed increment.
struct RingCounterBlock {
  PrnWord word[4] = {};
};

struct RingState {
  PRNIO_SESSION* session = nullptr;

  // option text (sub-code 30) and what it sets
  std::string optionText;
  RingOptions opt = RingParseOptions("");
  std::vector<RingFont> fonts = RingBuildFontTable(3, false, false);
  RingTrueTypeList trueType{};
  RingHeadColours heads;
  int languageOffset = 0;   // 0, 1000 Japanese, 2000, 3000
  std::string dialogPrefix;  // "", "JAP", "CHI", "TWA": dialogs are named prefix + name

  // geometry (dots)
  int labelLength = 0, labelWidth = 0;  // sub-code 29: low and high half
  int topMargin = 0, leftMargin = 0;    // sub-code 173

  // values the engine hands over and the driver keeps
  tagPRINTERINFO settings{};         // sub-code 36
  int mediaType = 0, printMode = 0;  // sub-codes 96 and 97
  std::string downloadFile;          // sub-code 37
  PrnWord currentFont = 0;           // sub-code 10
  PrnWord barcodeRecord = 0;         // sub-code 33
  int barcodeType = 0, barcodeWidth = 0;  // of the sub-code 33 record (width setting)
  int pointSize = 0;                      // of the last TrueType font (codes 15 and 39)
  PrnWord rotationValue = 0;         // sub-code 50
  PrnWord colourMode = 0;            // sub-code 117
  PrnWord keptValue[8] = {};         // sub-codes 38, 42, 66, 116, 231, ... stored only
  std::uint8_t dateBytes[8] = {};    // sub-code 46
  std::uint16_t dateValue = 0;
  std::string attributeText;  // sub-code 85
  std::string fieldName;      // sub-code 128
  std::string formatName;     // sub-code 37
  bool fieldMode = false;     // sub-code 76 (the next field's data vary), 188 clears
  RingCounterBlock counter;   // sub-code 13
  bool counterNext = false;
  bool trueTypeListOff = false;  // sub-code 231

  // colours as the engine reads them (0x00BBGGRR): the heads' and the fixed palette
  std::array<std::uint32_t, kRingHeads> headColourRefs{};
  std::array<std::uint32_t, kRingPaletteColours> paletteRefs{};
  // the model list of sub-code 139: texts and their addresses, ended by an empty text
  std::vector<std::string> listTexts;
  std::vector<const char*> listAddresses;

  // foil saver: a region list per head (packed start/end words), the head sub-code 68 fills
  std::array<std::vector<std::uint32_t>, kRingHeads> regions;
  int regionHead = 0;
  bool regionsGiven = false;

  // job
  int copies = 0, cutCopies = 0, speed = 0, adjust = 16, unusedByte = 0;
  int cutCounter = 0;
  int printStep = 0;  // the fourth PRT value of a counted print
  bool fourArgumentPrint = false;
  int pass = 0;  // 0 before the first pass, then 1 and 2
  bool newFormat = false, formatSent = false, fieldPrinted = false;
  // the latched output: after a short write nothing more goes out until the next job
  DriverOutput out{};
  bool Failed() const { return OutputFailed(&out); }
  bool localPortName = false;  // COM1-COM4 or LPT1-LPT4
  int fieldCounter = 0, bitmapCount = 0, variableBitmapCount = 0, scalableTexts = 0;
  int currentFormat = 0, currentHead = 0, boxCounter = 0, fontDownloads = 0;
  std::vector<RingFieldBox> boxes;

  // port: the framework's port record in the session, or the direct serial line
  std::string portName;
  std::string servicePort;  // the port the service panel sends to
  plat::gdi::OwnedBitmap patternBitmap;  // the screen preview's pattern (sub-codes 53 and 54)
  bool directSerial = false, lastJobDirectSerial = false, portOpen = false;
  int serialIndex = 0;
  unsigned lineSettings = 0;
  int flow = 0;
  ComPort* serial = nullptr;
  volatile int serialStop = 0;
  void* paramsHolder = nullptr;  // the driver-parameter page of sub-code 162
};

struct RingSession {
  PRNIO_SESSION base;
  RingState* state;
};

inline RingState& State(PRNIO_SESSION* s) { return *reinterpret_cast<RingSession*>(s)->state; }

// Label units (0.1 mm) and printer dots at the session's resolution, rounded.
int RingDotsToUnits(const RingState& z, int dots);
int RingUnitsToDots(const RingState& z, int units);

// The magnifications of a text in a fixed-size printer font from the engine's width and
// height codes: a code is a magnification, or (size flag) a size in label units, which
// becomes the nearest magnification of the font's cell, 1 to 99; a size given for the
// height alone sizes the width alike. Sent as it is, a size code would ask the printer for
// a font thousands of times its cell.
struct RingMagnifications {
  int x = 1, y = 1;
};
RingMagnifications RingFixedFontMagnifications(const RingState& z, const RingFont& font, int widthCode, int heightCode);

// Applies an option text: options, font table, TrueType list, head colours, heads in use.
void RingApplyOptions(RingState& z, std::string_view text);
// The head colours from "ringrgb.ini" under the session's options, the palette reset and
// the heads in use limited (a part of applying the options, and after the colour editor).
void RingReadSessionColours(RingState& z);
int RingHeadsInUse(const RingState& z);  // the heads for multi-head classes, else 1
bool RingColourBitmapsSupported(const RingState& z);

// The dialog language from the engine's two letters (request 11): text offset, dialog
// prefix, and the font names that go with it.
inline constexpr int kRingJapanese = 1000;
void RingSetLanguage(RingState& z);

// Requests to the engine (pServerEx when given, else pServer); 0 without either.
PrnWord RingServe(RingState& z, int request, PrnWord parameter);
bool RingHasServer(const RingState& z);
// The text with the engine's special fields expanded (request 3).
std::string RingExpandText(RingState& z, const std::string& text);

// Sub-code 162: the driver-parameter page in the host's set-up page (made, refreshed or
// closed by the host's record); dropped with the session.
PrnWord RingParamsRequest(RingState& z, const PRNIO_DRIVERPARAMS* record);
void RingDropParamsPage(RingState& z);
// Sub-code 41: the driver information where there is a screen; 1.
int RingShowDriverInfo(RingState& z);
// Sub-code 161: the service panel where there is a screen and an engine to ask; 0.
int RingServicePanel(RingState& z, void* owner);

// Ports.
bool RingOpenJobPort(RingState& z, const char* name, const char* documentName);
int RingCloseJobPort(RingState& z);
void RingStopJob(RingState& z);  // sub-code 58
// Bytes to the printer through the latched output; the count written (0 after a failed or
// stopped write, and ever after in the job).
int RingWriteBytes(RingState& z, const void* bytes, int count);
// The write under the latch: the direct serial line or the session's port.
int RingPortWrite(const void* bytes, int count, PRNIO_SESSION* s);
void RingWaitSerial(RingState& z, unsigned ms);
void RingWaitSerialAlways(RingState& z, unsigned ms);
// Waits `steps` times `stepMs`, showing the progress window where there is a screen.
void RingWaitWithProgress(const RingState& z, int steps, unsigned stepMs);

// Commands: NAME(first,text,...) and CR LF; the bytes written.
int RingSendCommand(RingState& z, const char* name, int count, int first = 0,
                    const std::vector<std::string>& rest = {});
int RingSendText(RingState& z, std::string_view command);  // a whole command line as it stands
// A length or position in the position notation: "<n>d", or millimetres with MM.
std::string RingPosition(const RingState& z, int dots);
// A field's x or y in the notation, less the left (LM) or top (TM) margin, never below 0.
std::string RingXPosition(const RingState& z, int x);
std::string RingYPosition(const RingState& z, int y);
int RingSendLabelFormat(RingState& z);
int RingPrintLabels(RingState& z, int quantity);
int RingSelectHeadFormat(RingState& z);
int RingResetPrinter(RingState& z);
int RingSendTopMargin(RingState& z);
int RingSendAdjust(RingState& z);
int RingSendRegions(RingState& z);

// Variable-data boxes.
void RingRememberFieldBox(RingState& z, int key1, int key2, const PrnRect& rect);
bool RingBoxPass(const RingState& z);
int RingBoxBase(const RingState& z);
int RingUseFieldBox(RingState& z, int key1, int key2, const PrnRect& rect, bool sendDataNow);
int RingSendBoxData(RingState& z, int entry);
// Field name in place of the data (option -N); false when none replaces it.
bool RingFieldNameText(RingState& z, std::string* text);
// The anchor of a rectangle by rotation 0-3: top-left, top-right, bottom-right, bottom-left.
void RingRectCorner(const PrnRect& r, int rotation, int* x, int* y);

// Field decisions of the two passes (kinds: 1 text, 2 barcode, 5 bitmap).
bool RingFieldDefinitionNow(RingState& z, int kind, int number, bool variable, const PrnRect& rect);
bool RingFieldDataNow(RingState& z, int kind, int number, bool variable, const PrnRect& rect);

// The host's set-up lists (an IDriverList: emptied and filled; -1) and the service item of
// its menus (an IDriverMenu).
PrnWord RingMediaList(const RingState& z, PrnWord list);
PrnWord RingPrintModeList(const RingState& z, PrnWord list);
void RingAddServiceItem(const RingState& z, PrnWord menu);
void RingRemoveServiceItem(PrnWord menu);

// Operations by function code.
PrnWord RingStartPrintLabel(PRNIO_SESSION* s, const PrnWord* a);
PrnWord RingNextLabel(PRNIO_SESSION* s, const PrnWord* a);
PrnWord RingEndPrintLabel(PRNIO_SESSION* s, const PrnWord* a);
PrnWord RingPassControl(RingState& z);
// Sets the printer function: the driver's table alone.
void UseRingPrinterFunction(DriverOps& ops);
PrnWord RingText(PRNIO_SESSION* s, const PrnWord* a);
PrnWord RingBarcode(PRNIO_SESSION* s, const PrnWord* a);
// The screen preview's pattern brush of rectangles or lines, and its end.
PrnWord RingMakePatternBrush(RingState& z, bool rectangle);
void RingDeletePatternBrush(RingState& z, PrnWord brush);
// Measuring (codes 34, 35, 36 and 39).
PrnWord RingBarcodeWidth(PRNIO_SESSION* s, const PrnWord* a);
PrnWord RingBarcodeHeight(PRNIO_SESSION* s, const PrnWord* a);
PrnWord RingFieldCharStep(PRNIO_SESSION* s, const PrnWord* a);
PrnWord RingFieldFont(PRNIO_SESSION* s, const PrnWord* a);
// A text field's definition commands (FAG, PIT, COL, the font size, CFL or SCF) for field n.
void RingTextDefinition(RingState& z, const PrnRect& rect, const PrnWord* a, int n, bool counted);
// Pictures (code 13): monochrome rows, or colour planes to the heads of their colours.
PrnWord RingBitBlt(PRNIO_SESSION* s, const PrnWord* a);
// PDF417 (type 10) and QR Code (14): sent before the data pass; 0 for a QR symbol that
// the engine does not segment (then the engine draws it).
bool RingTwoDimensionalType(int type);
PrnWord RingTwoDimensional(RingState& z, const PrnRect& r, const PrnWord* a, const std::string& data);
PrnWord RingPrintOrigin(PRNIO_SESSION* s, const PrnWord* a);
PrnWord RingEnumFonts(PRNIO_SESSION* s, const PrnWord* a);
PrnWord RingRectangle(PRNIO_SESSION* s, const PrnWord* a);
PrnWord RingLine(PRNIO_SESSION* s, const PrnWord* a);
