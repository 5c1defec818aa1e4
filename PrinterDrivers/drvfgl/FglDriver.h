// The FGL driver's session: the frame's words, then the driver's own state with the table of
// the label's collected fields.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "PrinterDrivers/drvfgl/FglModels.h"
#include "PrinterDrivers/framework/DriverFrame.h"
#include "PrinterDrivers/shared/DriverOutput.h"

struct PRNIO_MAGSTRIPE;
struct OneBitPicture;

enum class FglItemType { Text, Barcode, Bitmap, Line, Rectangle, Magnetic };

inline constexpr int kFglItemLimit = 800;
inline constexpr std::size_t kFglMagRecordBytes = 150;
inline constexpr std::size_t kFglTrackChars = 300;

struct FglItem {
  int number = 0;
  FglItemType type = FglItemType::Text;
  PrnRect rect{};  // dots
  int value = 0;   // rotation of a text or barcode, thickness of a line
  int variableIndex = -1, counterIndex = -1;
  bool skip = false;
  int mark1 = 0, mark2 = 0;  // counter and variable mark, or the rectangle's thickness and further argument
  std::string text128, text76, text85, text82;
  // text
  std::string text;
  bool inverse = false;
  int widthFactor = 1, heightFactor = 1, font = 0, spacing = 0;
  // barcode
  int barType = 0, ratio = 0, narrow = 0, height = 0, readable = 0;
  // bitmap: the printer's graphics data, ready to send
  std::string graphic;
  int width = 0, rows = 0;
  // magnetic stripe
  std::array<std::uint8_t, kFglMagRecordBytes> magRecord{};
  std::array<std::string, 3> tracks;
};

struct FglState {
  PRNIO_SESSION* session = nullptr;
  std::string driverParams;
  FglOptions opt;
  // job
  std::string portName, docName, text37;
  int copies = 1, cutTicket = 0, jobByte = 0, jobByte2 = 0, jobByteLimited = 0, intensity = 0, contrast = 0;
  bool notComLpt = true, drainInput = false;
  bool pacedLine = false;  // a serial or parallel port of one digit: pictures go out paced
  int labelHeight = 0, labelWidth = 0;  // sub-code 29
  bool collecting = true, collectMode = true;
  bool overflow = false;  // a field past the table's room: the job fails
  // marks handed to the next field
  bool variableMark = false, counterMark = false;
  std::array<PrnWord, 4> counterInfo{};
  std::string text128, text76, text85, text82;
  PrnWord value42 = 0, value60 = 0;
  // the bar type of the host's barcode record of sub-code 33, copied: the host's record
  // lives only for its call
  bool barcodeNoticed = false;
  int noticedBarType = 0;
  std::array<PrnWord, 9> printerInfo{};
  int itemIndex = 0, counterCount = 0, variableCount = 0, bitmapSeq = 0;
  std::vector<FglItem> items;
  // the smart board's card data, sent ahead of the next ticket instead of encoded here
  std::string smartBoardText;
  bool smartBoardPending = false;

  DriverOutput out{};
  std::string pending;
  void* paramsHolder = nullptr;  // the DRIVERPARAMS page's holder, made by the dialogs module
  bool Failed() const { return OutputFailed(&out); }
  bool Aborted() const { return out.cancelled != 0; }
  int Dots(int units) const;
  // Bytes for the port, gathered and written in pieces; false once the output failed.
  bool Write(std::string_view bytes);
  // One command in its brackets.
  bool Command(std::string_view name);
  bool Flush();
};

struct FglSession {
  PRNIO_SESSION base;
  FglState* state;
};

inline FglState& State(PRNIO_SESSION* s) { return *reinterpret_cast<FglSession*>(s)->state; }

void FglApplyOptions(FglState& z, PRNIO_SESSION* s);
std::string FglFmt(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Field calls: a new item while collecting, the item of this field's number in an update pass.
FglItem* FglFieldItem(FglState& z, FglItemType type, const PrnRect& rect, int value);
void FglEndFieldCall(FglState& z);

PrnWord FglStartPrintLabel(PRNIO_SESSION* s, const PrnWord* a);
PrnWord FglNextLabel(PRNIO_SESSION* s, const PrnWord* a);
PrnWord FglEndPrintLabel(PRNIO_SESSION* s, const PrnWord* a);
void FglStopJob(FglState& z);
PrnWord FglText(PRNIO_SESSION* s, const PrnWord* a);
PrnWord FglBarcode(PRNIO_SESSION* s, const PrnWord* a);
PrnWord FglRectangle(PRNIO_SESSION* s, const PrnWord* a);
PrnWord FglLine(PRNIO_SESSION* s, const PrnWord* a);
PrnWord FglBitBlt(PRNIO_SESSION* s, const PrnWord* a);
PrnWord FglMagneticField(FglState& z, const PRNIO_MAGSTRIPE& record);

PrnWord FglToPrinter(PRNIO_SESSION* s, const PrnWord* a);
PrnWord FglToActual(PRNIO_SESSION* s, const PrnWord* a);
PrnWord FglBarcodeWidth(PRNIO_SESSION* s, const PrnWord* a);
PrnWord FglBarcodeHeight(PRNIO_SESSION* s, const PrnWord* a);
PrnWord FglFieldCharStep(PRNIO_SESSION* s, const PrnWord* a);
PrnWord FglFieldFont(PRNIO_SESSION* s, const PrnWord* a);
PrnWord FglEnumFonts(PRNIO_SESSION* s, const PrnWord* a);
void UseFglPrinterFunction(DriverOps& ops);

// The collected label written `copies` times; false when the output stopped.
bool FglEmitLabel(FglState& z, int copies);
// The bitmap's graphics data in the session's graphics mode.
std::string FglGraphicData(const OneBitPicture& bitmap, int graphicsMode, int rows);
// DRIVERINFO (sub-code 41 and the export fnDriverInfo): the language's number from the
// engine's answer (0 without an engine entry or for another language), and the dialog.
int FglInfoLanguage(const PRNIO_SESSION* s);
PrnWord FglDriverInfo(const PRNIO_SESSION* s, void* parent);
// DRIVERPARAMS (sub-code 162) from the dialogs module, and the page dropped with the session.
struct PRNIO_DRIVERPARAMS;
PrnWord FglParamsRequest(PRNIO_SESSION* s, const PRNIO_DRIVERPARAMS* record);
void FglDropParamsPage(FglState& z);
// A text of DrvFgl.atx beside the module, in the language file's first language.
std::string FglMessageText(int id);
// The configuration number and port sent last, kept by the module across sessions.
void FglForgetMagConfig();
