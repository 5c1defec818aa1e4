// The ZPL driver's session: the frame's words, then the driver's own state.
#pragma once
#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "PrinterDrivers/drvzpl/ZplGraphics.h"
#include "PrinterDrivers/drvzpl/ZplSettings.h"
#include "PrinterDrivers/framework/DriverFrame.h"
#include "PrinterDrivers/framework/DriverRecords.h"
#include "PrinterDrivers/shared/DriverOutput.h"
#include "platform/WinMath.h"

// A command of a field put together in place (the barcode and origin commands of every
// field are), without a string for each of its pieces; one longer than its room goes on
// in a string.
class ZplCommand {
 public:
  [[gnu::always_inline]] ZplCommand& operator<<(std::string_view text) {
    if (size_ + text.size() > sizeof text_) return Spill(text);
    std::memcpy(text_ + size_, text.data(), text.size());
    size_ += text.size();
    return *this;
  }
  [[gnu::always_inline]] ZplCommand& operator<<(char c) {
    if (size_ >= sizeof text_) return Spill(std::string_view(&c, 1));
    text_[size_++] = c;
    return *this;
  }
  // as std::to_string writes it
  [[gnu::always_inline]] ZplCommand& operator<<(int v) {
    if (size_ + 11 > sizeof text_) {
      char digits[12];
      return Spill(std::string_view(digits, std::size_t(std::to_chars(digits, digits + sizeof digits, v).ptr - digits)));
    }
    size_ = std::size_t(std::to_chars(text_ + size_, text_ + sizeof text_, v).ptr - text_);
    return *this;
  }
  std::string_view View() const { return size_ <= sizeof text_ ? std::string_view(text_, size_) : std::string_view(spill_); }

 private:
  // Past its room the command goes on in spill_ (size_ is then beyond the room).
  ZplCommand& Spill(std::string_view text);
  char text_[128];
  std::size_t size_ = 0;
  std::string spill_;
};

int ZplSetMode(std::string_view moduleBaseName);  // 0 for a name of neither mode

struct ZplNumbering {
  PrnWord labelsPerValue, step, unused, noLeadingZeros;
};

// The label image of single graphic image mode: one bit a pixel, 1 white, rows of
// `rowBytes`; the union rectangle of what was drawn into it.
inline constexpr std::uint32_t kZplImageCheck = 0x55AA55AA;
struct ZplLabelImage {
  std::uint32_t check = 0;
  int width = 0, height = 0, rowBytes = 0;
  std::vector<std::uint8_t> bits;
  int left = 0, top = 0, right = 0, bottom = 0;
  bool hasContent = false, sent = false;
};

// The "-D" copy of a job's stream stops at this size.
inline constexpr std::size_t kZplLogCap = std::size_t(16) << 20;

// A TrueType font of the list in "ZEBRA.INI".
struct ZplTrueTypeFont {
  bool downloaded = false;
  char letter = 0;
  std::string face;  // upper case
  std::filesystem::path file;
  std::string storedName;  // the file's name up to its first '.', upper case
  int style = 0;           // 1 bold, 2 italic, 4 underline
};

// Offsets of a clock set with ^SO.
struct ZplClockOffsets {
  int years = 0, months = 0, days = 0, hours = 0;
  bool operator==(const ZplClockOffsets&) const = default;
};
// The second and third clocks of the current label: recorded offsets and sent marks.
struct ZplClockState {
  bool recorded[2] = {false, false};
  ZplClockOffsets offsets[2];
  bool sent[2] = {false, false};
  bool languageSent = false;
};

struct ZplState {
  ZplSettings settings;
  std::string parameterText;
  tagPRINTERINFO labelFormat{};
  bool haveLabelFormat = false;
  // derived from the model
  int maxWidth = 0, maxLength = 0;  // dots
  int darknessSteps = 0;
  int labelLength = 0, labelWidth = 0;  // dots, sub-code 29
  // values the host hands in
  int hostPrintMode = 0, hostMediaType = 0, mediaSensing = 2;
  bool upsideDown = false;
  bool fullFormat = false;
  int fullFormatNext = 0;
  std::int32_t checkDigit = 0;
  int barcodeType = 0;  // of the barcode description kept from sub-code 33
  PrnWord rfidWindow = 0;  // the host's window of sub-code 198
  void* paramsHolder = nullptr;  // the options page of sub-code 162
  bool variableNext = false;
  bool numberingPending = false;
  ZplNumbering numbering{};
  // job; the bytes go to the session's frame port
  PRNIO_SESSION* session = nullptr;
  std::string portName;
  std::string extraDataFile;  // sub-code 37
  std::string clockPort;      // sub-code 31
  int logFd = -1;             // the "-D" copy of the stream
  std::size_t logged = 0;
  int copies = 0, pauseCount = 0, charSet = 99;
  bool formatOpen = false, jobOpen = false, fieldPrinted = false;
  bool labelBytesOut = false;  // bytes of the open label went to the port (a large label)
  // The host stopped the job (sub-code 58): its end drops the open label, and the next job
  // starts afresh.
  bool stopped = false;
  int pass = 0;
  bool numberingMarked = false;
  int labelsPerValue = 1;
  char savedFormat = '^', savedControl = '~';
  char chosenFormat = '^', chosenControl = '~';
  std::string usedPrefixes;
  ZplClockState clock;
  bool fieldClock = false;  // the field's date items are the printer clock's (^FC)
  bool fieldFailed = false;  // the text field could not be written as asked
  // graphics
  int bitmapNumber = 0;  // per pass
  // What this job stored on the printer under BTMAP<n> (index n - 1): the mark of the
  // graphic's data, 0 for nothing stored. A recall needs its graphic downloaded in the same
  // job, and a changed picture is downloaded again.
  std::vector<std::uint64_t> storedGraphics;
  // The last job ended whole on a port kept open for the next (a series of jobs the engine
  // splits per label): what it stored is on the printer for the next job on that port.
  bool graphicsOnKeptPort = false;
  // The data last encoded for each BTMAP<n>, with the picture and encoding it came from:
  // a picture that is the same on every label (a fixed text) is encoded once.
  struct EncodedPicture {
    ZplPicture picture;  // as read, before inking
    int encoding = -1;
    ZplGraphicText data;
    // names the data with its size, as storedGraphics holds it: a new number whenever they
    // change; for a picture too large to keep, their hash with the top bit set
    std::uint64_t mark = 0;
  };
  std::vector<EncodedPicture> encodedPictures;
  std::uint64_t lastMark = 0;  // the number given last to kept data
  std::string encodeRoom;      // new data is written here, then compared with the kept data
  ZplPicture readPicture;  // the picture being sent, its room kept for the next one
  ZplLabelImage image;
  PrnWord palette = 0;  // sub-code 116
  // TrueType fonts, for the session
  std::vector<ZplTrueTypeFont> fonts;
  bool fontListRead = false;
  int fontsDownloaded = 0, currentFont = -1, fontStyleWord = 0;

  // Writing; every write does nothing after a failed one or a cancel (the latched output,
  // cleared by a new job). While a job is open the bytes wait in pending and go to the port
  // in one write at each label's end, at the job's end, before a service command or a wait,
  // and once kZplPortBuffer bytes wait: a label of a one-label job costs one write, its
  // job's start included. A port that fails is seen at that write.
  DriverOutput out{};
  bool Failed() const { return OutputFailed(&out); }
  bool Raw(std::string_view bytes) { return Put(std::string_view(), bytes, std::string_view()); }
  // head, bytes and tail written as one (a prefix, a command and its line end)
  bool Put(std::string_view head, std::string_view bytes, std::string_view tail) {
    const std::size_t n = head.size() + bytes.size() + tail.size();
    if (n == 0 || Failed() || !session) return Refused(n);
    char* d = Room(n);
    d = Copy(d, head);
    d = Copy(d, bytes);
    Copy(d, tail);
    return Wrote(n);
  }
  // At most `most` (more than 0) bytes written in place by `fill(d)`, which returns their
  // end: one write, as Put makes it, without putting the pieces together first.
  template <class Fill>
  bool PutInPlace(std::size_t most, Fill fill) {
    if (Failed() || !session) return Refused(most);
    char* const d = Room(most);
    return Wrote(std::size_t(fill(d) - d));
  }
  // Room for n bytes after those waiting, to be written in place and then counted by Wrote.
  char* Room(std::size_t n) {
    if (pending.size() - waiting < n) Grow(n);
    return pending.data() + waiting;
  }
  bool Wrote(std::size_t n) {
    waiting += n;
    return (jobOpen && waiting < kPortBuffer) || Flush();
  }
  bool Flush();
  // Writes what the job's start left waiting (the first `startBytes` of pending), as if it
  // had gone at once: a stop before the first label ends keeps the printer's set-up.
  bool FlushJobStart();
  // A job's start waits to go with its first label: 0 when the output already failed.
  int JobStartWaits() {
    if (Failed()) return 0;
    startBytes = waiting;
    labelBytesOut = false;
    return 1;
  }
  // The bytes waiting for the port are pending's first `waiting`; the characters after them
  // are room that the next commands are written over, so that a command costs neither a
  // fill nor a growth once the room has a label's size.
  std::string pending;
  std::size_t waiting = 0;
  std::string spare;           // room for pending, that of the last bytes written
  std::size_t startBytes = 0;  // pending's first bytes that are the job's start
  static constexpr std::size_t kPortBuffer = 64 * 1024;
  bool Format(std::string_view command);  // prefix + command
  bool FormatLine(std::string_view command);
  bool Control(std::string_view command);
  bool FormatStart();
  bool FormatEnd();
  bool FieldSeparator();
  bool FieldOrigin(int x, int y);
  bool CrLf() { return Raw("\r\n"); }
  bool ScanPass() const { return pass == 1 && jobOpen; }

 private:
  // false once the output failed or with no session to write to (latching the failure);
  // nothing to write is written
  bool Refused(std::size_t n);
  void Grow(std::size_t n);
  static char* Copy(char* d, std::string_view piece) {
    // a prefix or a line end is one or two bytes: no call for them
    if (piece.size() > 2) return static_cast<char*>(std::memcpy(d, piece.data(), piece.size())) + piece.size();
    if (!piece.empty()) d[0] = piece[0];
    if (piece.size() == 2) d[1] = piece[1];
    return d + piece.size();
  }
};

// Opens the session's frame port for a job (a port kept for a host is taken again); false
// when it cannot be opened.
bool ZplOpenPort(PRNIO_SESSION* s, const char* name, const char* jobFile);
// Finishes the job's port: kept for a host, otherwise closed. False when a byte of the job
// may not have reached the printer (a failed write, close or spooler document end).
bool ZplClosePort(PRNIO_SESSION* s);

struct ZplSession {
  PRNIO_SESSION base;
  ZplState* state;
};

inline ZplState& State(PRNIO_SESSION* s) { return *reinterpret_cast<ZplSession*>(s)->state; }

// The session set-up from the model row (at the session's start, with the default model, and
// after sub-codes 30 and 36).
void ApplyZplModel(ZplState& z, PRNIO_SESSION* s);
int ZplInkjetDpi(int resolutionCode);
// Label units to dots on one axis: MulDiv(units, dots, units), and back. A rectangle takes
// its axes' scales once for its four values.
struct ZplScale {
  int dots, units;
  int ToDots(int v) const { return plat::MulDiv(v, dots, units); }
  int ToUnits(int v) const { return plat::MulDiv(v, units, dots); }
};
// The scales of the session's printer: a thermal printer's dots per 10 mm on both axes,
// an inkjet printer's dots per inch across and down.
inline ZplScale ZplThermalScale(const ZplState* z) { return {z->settings.model->col[ZPL_Resolution], 100}; }
inline ZplScale ZplDotsScaleX(const PRNIO_SESSION* s) {
  const ZplState* z = reinterpret_cast<const ZplSession*>(s)->state;
  if (ZplInkjetMode()) return {ZplInkjetDpi(z->settings.inkResolution), 254};
  return ZplThermalScale(z);
}
inline ZplScale ZplDotsScaleY(const PRNIO_SESSION* s) {
  const ZplState* z = reinterpret_cast<const ZplSession*>(s)->state;
  if (ZplInkjetMode()) return {z->settings.model->col[ZPL_InkVerticalDpi], 254};
  return ZplThermalScale(z);
}
int ZplToDotsX(const PRNIO_SESSION* s, int units);
int ZplToDotsY(const PRNIO_SESSION* s, int units);
int ZplToUnitsX(const PRNIO_SESSION* s, int dots);
int ZplToUnitsY(const PRNIO_SESSION* s, int dots);

// Operations by function code.
PrnWord ZplStartPrintLabel(PRNIO_SESSION* s, const PrnWord* a);
PrnWord ZplNextLabel(PRNIO_SESSION* s, const PrnWord* a);
PrnWord ZplEndPrintLabel(PRNIO_SESSION* s, const PrnWord* a);
PrnWord ZplPassControl(ZplState& z);
PrnWord ZplText(PRNIO_SESSION* s, const PrnWord* a);
PrnWord ZplBarcode(PRNIO_SESSION* s, const PrnWord* a);
// Data Matrix, QR Code and MaxiCode as the printer's own symbols (bar types 11, 14, 15);
// 0 for a symbol the language cannot write as asked.
PrnWord ZplSymbol2D(PRNIO_SESSION* s, const PrnWord* a, const std::string& data);
// ^FD (or ^FV for a printer variable) with the data escaped as needed.
void ZplWriteFieldData(ZplState& z, const std::string& data);
// A symbol's box (dots) reaching past the label's edges (sub-code 29): printed, the
// printer would cut it, and a cut symbol reads wrong or not at all.
bool ZplPastLabelEdge(const ZplState& z, const PrnRect& box);
PrnWord ZplRectangle(PRNIO_SESSION* s, const PrnWord* a);
PrnWord ZplLine(PRNIO_SESSION* s, const PrnWord* a);
// A line (dots) in single graphic image mode: drawn into the label image in the scan pass;
// in the output pass the image goes out if no picture sent it yet.
PrnWord ZplImageLine(ZplState& z, const PrnRect& r, bool reversing);
PrnWord ZplBitBlt(PRNIO_SESSION* s, const PrnWord* a);
// The label image is made at the job start and after each label, and dropped after each.
void ZplNewLabelImage(ZplState& z);
void ZplDropLabelImage(ZplState& z);
// Sub-code 108: 1 and the font made current when the face and style are listed.
PrnWord ZplTrueTypeCheck(ZplState& z, const char* parameter);
// Scan pass of a TrueType field: the current font goes to the printer once a session.
void ZplDownloadFont(ZplState& z);
// The current font when it is on the printer, else null.
const ZplTrueTypeFont* ZplCurrentFont(const ZplState& z);
// The printer clock's form of a text's date items (sending the clock set-up commands it
// needs); false when the text has none or the clocks cannot show them.
bool ZplClockText(ZplState& z, const std::string& text, std::string* out);
// Sub-code 143: -1 when an item cannot be shown, else 2 with the clock on and 0 without.
int ZplClockCheck(const std::string& text, bool clockOn);
void ZplClockReset(ZplState& z);
// The printer's national character set of the given number.
std::string ZplConvertCharset(int number, std::string text);
// COM1-COM4 and LPT1-LPT4: slow local ports after whose jobs some older models need a
// pause, and on which long graphic downloads report their progress.
bool ZplIsLocalPort(const std::string& name);
// Sub-code 162: the options page of the mode, and its end.
struct PRNIO_DRIVERPARAMS;
PrnWord ZplParamsRequest(PRNIO_SESSION* s, const PRNIO_DRIVERPARAMS* record);
void ZplDropParamsPage(ZplState& z);
// The printer's code of an RFID tag type for the tag type command (^RS).
int ZplRfidTagCode(int tagType);
// RFID sub-codes 194-198 and 214 (0 on models without RFID, but 214).
PrnWord ZplRfidFunction(PRNIO_SESSION* s, int subCode, PrnWord p);
// Sub-codes 122, 124 and 126: the media, print mode and sensor lists of the set-up page.
PrnWord ZplSetupList(int subCode, PrnWord p);
// Geometry and font queries.
void ZplPrinterFontSize(PRNIO_SESSION* s, int font, int xValue, int yValue, int* width, int* height);
PrnWord ZplFieldFont(PRNIO_SESSION* s, const PrnWord* a);
PrnWord ZplFieldCharStep(PRNIO_SESSION* s, const PrnWord* a);
PrnWord ZplBarcodeWidth(PRNIO_SESSION* s, const PrnWord* a);
PrnWord ZplBarcodeHeight(PRNIO_SESSION* s, const PrnWord* a);
// Sub-code 185: service operations (cancel all, calibrate, reset).
PrnWord ZplServiceOperation(PRNIO_SESSION* s, const PrnWord* record);
// Sets the printer function: the driver's table alone.
void UseZplPrinterFunction(DriverOps& ops);
// The text field as the output pass writes it (also the blank text of the job end).
void ZplWriteText(PRNIO_SESSION* s, PrnRect box, std::string text, int attributes, int xValue, int yValue, int font,
                  int rotation);
char ZplOrientation(int rotation);
// Whether the text is one line (no CR, no LF): its length is then its characters, found
// without a step for each.
inline bool ZplOneLine(std::string_view text) {
  return text.empty() ||
         (!std::memchr(text.data(), '\r', text.size()) && !std::memchr(text.data(), '\n', text.size()));
}
// Field data after ^FD or ^FV: bytes that would end the field or start a command (the
// prefixes in force; in binary mode the format and field bytes) become ^FH hex escapes.
// `*indicator` is then the indicator to announce with ^FH, else 0 and the data unchanged.
std::string ZplEscapeData(const ZplSettings& settings, std::string_view data, char* indicator);
// A ^SN start value: ZplEscapeData's escapes and the parameter delimiter (a comma would end
// the value there and make the rest its step); the printer resolves ^FH escapes in ^SN too.
std::string ZplEscapeSerialData(const ZplSettings& settings, std::string_view data, char* indicator);
// Whether the data holds a byte ZplEscapeData would escape.
bool ZplDataNeedsEscapes(const ZplSettings& settings, std::string_view data);
// Code 128 data characters that the printer would read as a command or an invocation code,
// written as the symbology's escapes: '>' as ">0", '^' as "><", '~' as ">="; null for others.
const char* ZplCode128Escape(char c);
