// The text-printer layer: the common core of drivers that keep a label's fields as items
// and write them in their printer's language at the end of each label. The layer owns the
// session, the port of a job, the printer parameter words, the printer-function table's
// generic handlers and the item list with its variable-data optimisation; the driver gives
// its keyword table, its printer-function table and a fixed set of hooks (TextPrinterHooks).
// All state is per session; the layer takes no locks (one thread per session).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "PrinterDrivers/framework/DriverFrame.h"
#include "PrinterDrivers/framework/PrinterFunctionTable.h"
#include "PrinterDrivers/shared/DriverOutput.h"
#include "PrinterDrivers/shared/MonoBitmap.h"
#include "PrinterDrivers/shared/ParameterWords.h"

enum class ItemKind : int { Text = 0, Barcode = 1, Bitmap = 2, Line = 3, Rectangle = 4, Circle = 5 };
inline constexpr int kItemKinds = 6;
inline constexpr int kDefaultItemLimit = 500;
// The attribute word's base: the attribute index is the word without bit 15, less this.
inline constexpr int kTextAttributeBase = 1561;

// One stored field of a label.
struct PrnioItem {
  int sequence = 0;  // field number + 1: with the kind, the key an item is found again by
  ItemKind kind = ItemKind::Text;
  PrnRect rect{};  // printer dots as the engine passed them
  int kindValue = 0;  // text: rotation; barcode: kind value; line: orientation
  int variableIndex = 0, serialIndex = 0;
  // text, barcode: serial and variable flags; bitmap: serial-or-variable and item number;
  // line: style; rectangle: thickness and style; circle: the first two arguments
  int serial = 0, variable = 0;
  // counter attributes, step, limit, field option (serial group for barcodes), format
  std::array<int, 5> counter{};
  std::string extra, variableName, formatMask;  // the session's per-field strings
  std::string content;                          // text or barcode data
  struct {
    bool inverse = false;
    int style = 0, hMag = 0, vMag = 0, font = 0, spacing = 0, attributeIndex = 0;
  } text;
  struct {
    std::array<PrnWord, 5> params{};
    PrnWord last = 0;
    PrnWord fieldRecord = 0;
  } barcode;
  std::array<PrnWord, 5> circle{};
  MonoBitmap bitmap;  // a bitmap kept by the driver, until the end of the label
};

// What the host callback path, the port and the label operations keep per session.
struct TextPrinterState {
  std::vector<PrnioItem> items;
  int fieldNumber = 0;
  int nextSerial = 0, nextVariable = 0;
  int serialCount = 0, variableCount = 0;
  int speed = 0, darkness = 0;
  int rotation = -1;
  int copiesDivisor = 0, quantity = 0, optionByte = 0;
  std::array<int, 4> counter{};  // attributes, step, limit, format (sub-code 13)
  int labelHeight = 0, labelWidth = 0;
  int start1 = 0, start2 = 0;
  int repeatCounter = 0, repeatCount = 1;
  int itemNumber = 0;
  int currentItem = -1;
  PrnWord fieldRecord = 0;
  int formatMode = 1, plainPort = 0, serialGroup = 0, trailingBlank = 0, jobMode = 0, resetMode = 0, formatLock = 0;
  int overflow = 0;  // a field beyond the item limit came in this label: the job fails
  std::string preFile, variableName, formatMask, extra;
  std::string portName, documentName, openedPort, openedDocument, formatName, parameterString;
  std::array<std::uint8_t, 92> printerInfo{};  // sub-code 36
  std::array<std::int32_t, 16> driverWords{};  // the byte, half-word and word slots of sub-codes 38, 71, 176
};

// The session record the frame hands round: the frame's words, the latched output, the
// layer's state and the driver's own block.
struct TextPrinterSession {
  PRNIO_SESSION base;
  DriverOutput out;
  TextPrinterState* tp;
  void* driver;
};

inline TextPrinterSession* AsTextPrinter(PRNIO_SESSION* s) { return reinterpret_cast<TextPrinterSession*>(s); }
inline TextPrinterState& TP(PRNIO_SESSION* s) { return *AsTextPrinter(s)->tp; }

// The driver's hooks, called by role. Null hooks are skipped (a writer or check that is
// missing answers no).
struct TextPrinterHooks {
  int (*stateOpen)(TextPrinterSession* s) = nullptr;  // allocate s->driver; 0 fails the open
  void (*stateClose)(TextPrinterSession* s) = nullptr;
  ParameterWordHooks words;
  int (*formatStart)(TextPrinterSession* s) = nullptr;  // the printer set-up of a job
  int (*jobStart)(TextPrinterSession* s) = nullptr;     // the job header
  int (*sendLabel)(TextPrinterSession* s, int quantity) = nullptr;
  std::array<int (*)(TextPrinterSession* s, PrnioItem& item), kItemKinds> writeItem{};
  int (*bitmapAccept)(TextPrinterSession* s, int serial, int variable) = nullptr;
  int (*jobBegin)(TextPrinterSession* s) = nullptr;
  int (*graphic)(TextPrinterSession* s, int x, int y, const MonoBitmap& bitmap) = nullptr;
  // Non-zero when a label without fields gets a blank text, in *font.
  int (*blankLabel)(TextPrinterSession* s, int* font) = nullptr;
  int (*nativeRectangle)(TextPrinterSession* s) = nullptr;
  int (*circleAccepted)(TextPrinterSession* s) = nullptr;
  void (*textStored)(TextPrinterSession* s, PrnioItem* item) = nullptr;
  void (*barcodeStored)(TextPrinterSession* s, PrnioItem* item) = nullptr;
  // Field data as the language may carry it: escape or refuse (false) its delimiters and
  // control characters. Without one the data goes out as it came.
  bool (*sanitise)(TextPrinterSession* s, ItemKind kind, std::string& data) = nullptr;
  // The measures of codes 34 to 36, 39 and 40 and the maximum size of 37 and 38.
  PrnOperation barcodeWidth = nullptr, barcodeHeight = nullptr, charStep = nullptr, fieldFont = nullptr,
               enumFonts = nullptr;
  int (*maxWidth)(TextPrinterSession* s) = nullptr;
  int (*maxHeight)(TextPrinterSession* s) = nullptr;
};

// A driver built on the layer: one per module.
struct TextPrinterDriver {
  KeywordTable keywords = nullptr;
  ParameterWordPolicy policy;
  const PrinterFunctionRow* functions = nullptr;
  std::size_t functionCount = 0;
  int itemLimit = kDefaultItemLimit;
  int factor = 100;  // printer dots per 100 label units until the driver sets its model's
  TextPrinterHooks hooks;
};

// The frame's operations of the layer for this driver (kept for the module's life), and
// the record of the built-in session of `GetPrinterName` (no port, no driver block).
DriverOps MakeTextPrinterOps(const TextPrinterDriver& driver);
const TextPrinterDriver& CurrentTextPrinterDriver();

// The driver's table as the dispatcher sees it.
template <std::size_t N>
constexpr void SetFunctionTable(TextPrinterDriver& d, const PrinterFunctionRow (&rows)[N]) {
  d.functions = rows;
  d.functionCount = N;
}
