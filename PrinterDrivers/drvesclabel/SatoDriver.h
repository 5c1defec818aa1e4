// The Sato (ESC command language) driver on the text-printer layer: its state per session,
// its model table and the hooks the layer calls by role.
#pragma once
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "PrinterDrivers/textprinter/TextPrinter.h"

// The command lead of the language.
inline const std::string kSatoEsc(1, char(27));

// One supported printer model. Sizes in printer dots; the factor is dots per 10 mm.
struct SatoModel {
  const char* name;
  int factor, maxWidth, maxLength, extraLength;  // extraLength -1: no extra memory
  int speedLow, speedHigh, speedKind;
  int darkLow, darkHigh;
  int capabilities, function91;
  int fontTable;  // SatoFontTable
  int highestFont, defaultFont, largestVector;
  bool centred, sendsSize, printModeChoice, backfeedChoice, sensorChoice;
  bool darknessF;  // ESC "#F" rather than ESC "#E"
  int rotationKind, cutKind, resetKind, kind, family;
};

enum SatoFontTable : int { kStandardFonts = 0, kCx200Fonts = 1, kM5900Fonts = 2 };

// The table in the order of the keyword table's model words.
const std::vector<SatoModel>& SatoModels();

// One remembered area of a serial or variable field of the format label.
struct SatoStoredArea {
  int kind = 0, field = 0;
  PrnRect rect{};
};

struct SatoState {
  int counterDigits = 0;
  int selectedModel = -1;  // index into SatoModels(), -1 until one is selected
  int lastModelWord = -1;  // the last model word of the parse
  int maxWidth = 0, maxLength = 0;
  bool xAdjustOn = false, yAdjustOn = false;
  int xAdjust = 0, yAdjust = 0;  // tenths of a millimetre while parsing, dots after
  int xTenths = 0, yTenths = 0;  // as the words gave them
  int rightJustifyWidth = 0;
  bool clearWithDelay = false;
  int clearDelay = 3000;
  bool clearBeforeFormat = false;
  bool delayBetweenLabels = false;
  int labelDelay = 0;  // milliseconds
  int lastX = 0, lastY = 0;
  int sensorType = 0, printMode = 0, mediaType = 0;
  std::vector<SatoStoredArea> stored;
  bool oldLabelType = false, firstSetup = true, jobBegun = false, optimisationOff = false, eModel = false;
  bool oldScaling = false, noLabelSize = false, flip = false, realTimeClock = false, rightJustified = false;
  bool extraMemory = false, stxFraming = false, formatSent = false;
  bool wordsOptimisationOff = false;  // as the words set it, before the counter limit
  void* paramsHolder = nullptr;  // the DRIVERPARAMS page while it is open
  int barHeight = 0;             // label units, of the barcode record of sub-code 33
};

inline SatoState& Sato(TextPrinterSession* s) { return *static_cast<SatoState*>(s->driver); }
inline SatoState* SatoOf(PRNIO_SESSION* s) {
  return s ? static_cast<SatoState*>(AsTextPrinter(s)->driver) : nullptr;
}

// The selected model, selecting the first when none is (the built-in session reads the
// first model).
const SatoModel& SatoModelOf(TextPrinterSession* s);
const SatoModel& SelectedSatoModel(PRNIO_SESSION* s);

// The printer parameter words.
extern const char* const kSatoKeywords[];
ParameterWordHooks SatoWordHooks();

// The DRIVERPARAMS page of the dialogs module (sub-code 162), and its end with the session.
struct PRNIO_DRIVERPARAMS;
PrnWord SatoParamsRequest(PRNIO_SESSION* s, const PRNIO_DRIVERPARAMS* record);
void SatoDropParamsPage(SatoState& z);
// Sub-code 56: the limited barcode height (tenths of a millimetre as "%d.%d") written into the
// host's barcode page; false without a screen, the page or its control.
bool SatoShowBarcodeHeight(PrnWord page, const std::string& text);
// Sub-code 143: whether a text's date markers ("<<d" ... ">>") hold only what the printer's
// calendar prints (its elements and separators, at most 16 characters each); false on the
// oldest family, which has no calendar command.
bool SatoCalendarFormat(const SatoModel& m, const std::string& text);
// Whether the driver leaves the date markers to the printer's clock (the "cl" word, or the
// families that always have it); otherwise the engine fills them in.
bool SatoPrinterDates(const SatoState& z, const SatoModel& m);

// The printer functions (printer function 0 to 255).
const PrinterFunctionRow* SatoFunctions(std::size_t* count);

// The set-up memory: where "drvesclabel.ini" lives, and its last sensor, media and mode.
std::filesystem::path SatoSettingsFile();
struct SatoSetupMemory {
  int sensorType = 2, mediaType = 1, printMode = 0;
};
SatoSetupMemory ReadSatoSetupMemory();
bool WriteSatoSetupMemory(const SatoSetupMemory& memory);

// The hooks of the label command stream.
int SatoStartFormat(TextPrinterSession* s);
int SatoStartJob(TextPrinterSession* s);
int SatoBeginJob(TextPrinterSession* s);
int SatoSendLabel(TextPrinterSession* s, int quantity);
int SatoWriteText(TextPrinterSession* s, PrnioItem& item);
int SatoWriteBarcode(TextPrinterSession* s, PrnioItem& item);
int SatoWriteLine(TextPrinterSession* s, PrnioItem& item);
int SatoWriteBox(TextPrinterSession* s, PrnioItem& item);
int SatoWriteGraphic(TextPrinterSession* s, int x, int y, const MonoBitmap& bitmap);
bool SatoSanitise(TextPrinterSession* s, ItemKind kind, std::string& data);

// The command writers' shared pieces.
int SatoWrite(TextPrinterSession* s, const std::string& bytes);
int SatoWritePosition(TextPrinterSession* s, int rotation, int x, int y);
int SatoLabelHeightDots(TextPrinterSession* s);
PrnRect SatoAdjusted(TextPrinterSession* s, PrnRect r);
std::string SatoExpanded(TextPrinterSession* s, const SatoModel& m, const std::string& text);
std::string SatoSequential(TextPrinterSession* s, const SatoModel& m, const PrnioItem& item);
// 0: a fixed field outside the format, not written again; -1: a write failed; 1: write it.
int SatoVariableField(TextPrinterSession* s, const PrnioItem& item, const PrnRect& rect);
std::string SatoFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The UPC-E check digit of a UPC-E number (6, 7 or 8 digits, number system first when 7 or 8).
int UpcECheckDigit(const std::string& data);

// Fonts, metrics and barcode sizes.
bool SatoIsVectorFont(const SatoModel& m, int font);
struct SatoFontCell {
  const char* name;
  int height, width;
};
const SatoFontCell* SatoFontOf(const SatoModel& m, int font);
PrnWord SatoEnumFonts(PRNIO_SESSION* s, const PrnWord* a);
PrnWord SatoBarcodeWidth(PRNIO_SESSION* s, const PrnWord* a);
PrnWord SatoBarcodeHeight(PRNIO_SESSION* s, const PrnWord* a);
PrnWord SatoFieldCharStep(PRNIO_SESSION* s, const PrnWord* a);
PrnWord SatoFieldFont(PRNIO_SESSION* s, const PrnWord* a);
// A line as the screen font of a printer font draws it, each character measured alone
// (control characters as the character 64 places higher): its width and the height of "X",
// in printer dots.
struct SatoScreenLine {
  int width = 0, xHeight = 0;
};
SatoScreenLine SatoMeasureScreenLine(const SatoModel& m, const SatoState* z, int font, int hCode, int vCode,
                                     int style, const std::string& line);
// A text drawn with the screen font of a printer font, in printer dots.
MonoBitmap SatoTextPicture(TextPrinterSession* s, const std::string& text, int font, int hCode, int vCode, int style);
// A size code with its 999 rule: 1000 or more counts as 999 with the scalable bit.
int SatoSizeCode(int code);
inline constexpr int kScalableBit = 0x4000;
// The style word of a fixed-pitch text.
inline constexpr int kFixedPitchStyle = 4352;
int SatoBarcodeUnits(const SatoModel& m, int type, int ratioCode, int narrowCode, const std::string& data,
                     PRNIO_SESSION* s);
