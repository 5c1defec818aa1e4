// The engine's driver operations: each fills the argument words of its code, converting
// wide texts into the driver's 8-bit forms, and calls the block or ordinal entry.
#include <algorithm>
#include <array>
#include <cstring>

#include "engine/printing/driver/DriverText.h"
#include "engine/printing/driver/Printer.h"
#include "platform/text/Codepage.h"

namespace {

constexpr std::size_t kPathBytes = 259;
constexpr std::size_t kTextBytes = 2000;
constexpr std::size_t kBarcodeChars = 4999;
constexpr std::size_t kWidthChars = 399;
constexpr std::size_t kFontNameBytes = 200;

PrnWord W(const void* p) { return reinterpret_cast<PrnWord>(p); }

// The label file's name without folder and without anything from its first ".".
std::u16string LabelStem(std::u16string_view path) {
  std::size_t slash = path.find_last_of(u"/\\");
  std::u16string name(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
  std::size_t dot = name.find(u'.');
  return dot == std::u16string::npos ? name : name.substr(0, dot);
}

}  // namespace

bool CPrinter::JobTextFor(JobText& kept, std::u16string_view text, const char* what) {
  const unsigned ansi = plat::AnsiCodePage();
  // the same port and label path for every record of a job: compared as memory
  if (kept.valid && kept.ansi == ansi && std::equal(kept.wide.begin(), kept.wide.end(), text.begin(), text.end()))
    return true;
  kept.valid = false;
  // converted in the page the bytes are kept under
  auto bytes = drvhost::ToDriverText(text, ansi, kPathBytes);
  if (!bytes) {
    RefuseText(what, ansi);
    return false;
  }
  kept.wide.assign(text);
  kept.ansi = ansi;
  kept.bytes = std::move(*bytes);
  kept.valid = true;
  return true;
}

int CPrinter::IO_StartPrintLabel(const char16_t* port, const char16_t* labelPath, unsigned short copies, int height,
                                 int width, unsigned char charTable, unsigned char speed, unsigned char density,
                                 unsigned short cut) {
  SendAllPrinterVariables();
  // the port's text is made anew only when the label's name goes into it
  std::u16string_view portText = drvhost::WideAt(port);
  std::u16string named;
  if (const std::size_t star = portText.find(u'*'); star != std::u16string_view::npos && labelPath) {
    named = portText;
    named.replace(star, 1, LabelStem(drvhost::WideAt(labelPath)));
    portText = named;
  }
  if (!JobTextFor(jobPort_, portText, "start of a print job (port)")) return 0;
  if (labelPath && !JobTextFor(jobPath_, drvhost::WideAt(labelPath), "start of a print job (label path)")) return 0;
  // the driver gets copies of its own: what it writes into them stays out of the kept texts
  std::array<char, kPathBytes + 1> portBytes, pathBytes;
  auto handOver = [](const JobText& kept, std::array<char, kPathBytes + 1>& room) {
    std::memcpy(room.data(), kept.bytes.data(), kept.bytes.size());  // at most kPathBytes
    room[kept.bytes.size()] = 0;
  };
  handOver(jobPort_, portBytes);
  if (labelPath) handOver(jobPath_, pathBytes);
  const int started = int(CallDriver(PRNIO_StartPrintLabel, W(portBytes.data()), labelPath ? W(pathBytes.data()) : 0,
                                     PrnWord(copies), height, width, PrnWord(charTable), PrnWord(speed),
                                     PrnWord(density), PrnWord(cut)));
  // a driver may take another printer (and its resolution) at the start of a job
  answersStamp_ = NextAnswersStamp();
  return started;
}

int CPrinter::IO_NextLabel() { return CallDriver(PRNIO_NextLabel) != 0 ? 1 : 0; }

int CPrinter::IO_EndPrintLabel(unsigned short value) {
  return CallDriver(PRNIO_EndPrintLabel, PrnWord(value)) != 0 ? 1 : 0;
}

int CPrinter::IO_pBitBlt(int x, int y, void* bitmap) { return int(CallDriver(PRNIO_pBitBlt, x, y, W(bitmap))); }

int CPrinter::IO_pBitBltRect(RECT* destination, void* bitmap) {
  return int(CallDriver(PRNIO_pBitBlt, W(destination), 0, W(bitmap)));
}

int CPrinter::IO_pBarCode(RECT* box, int type, int w3, int w4, int w5, int w6, int rotation, const char16_t* data,
                          std::uint32_t extra) {
  auto bytes = TextFor(data, plat::CP_ACP, kBarcodeChars, "barcode data");
  if (!bytes) return 0;
  return int(CallDriver(PRNIO_pBarCode, W(box), type, w3, w4, w5, w6, rotation, W(bytes->c_str()), PrnWord(extra)));
}

int CPrinter::IO_pText(RECT* box, const char16_t* text, int attributes, int style, int widthCode, int heightCode,
                       int font, int rotation, int spacing, PrnWord dc) {
  unsigned codePage = plat::CP_UTF8;
  if (!Utf8ForFont(font)) {
    // the label asks the driver and keeps the answer
    codePage = unsigned(LabelFunction(0, subcode::CodePage, 0));
    State().codePage = codePage;
  }
  auto bytes = TextFor(text, codePage, kTextBytes, "text field");
  if (!bytes) return 0;
  // a text in a font the driver downloads may change its answer to the font check
  keptText_.valid = false;
  return int(CallDriver(PRNIO_pText, W(box), W(bytes->c_str()), attributes, style, widthCode, heightCode, font,
                        rotation, spacing, dc));
}

int CPrinter::IO_pRectangle(RECT* box, int thickness, int lineStyle) {
  return int(CallDriver(PRNIO_pRectangle, W(box), thickness, lineStyle));
}

int CPrinter::IO_pLine(RECT* box, int rotation, int lineStyle) {
  return int(CallDriver(PRNIO_pLine, W(box), rotation, PrnWord(std::uint32_t(lineStyle))));
}

int CPrinter::IO_pCircle(RECT* box, int thickness, int value, int filled, int pen, int fill) {
  return int(CallDriver(PRNIO_pCircle, W(box), thickness, value, filled, pen, fill));
}

void CPrinter::IO_ActualToPrinter(RECT* out, const RECT* in) {
  if (!out || !in) return;
  if (HasEntry(PRNIO_ActualToPrinter))
    CallDriver(PRNIO_ActualToPrinter, W(out), W(in));
  else
    *out = *in;
}

void CPrinter::IO_PrinterToActual(RECT* out, const RECT* in) {
  if (!out || !in) return;
  if (HasEntry(PRNIO_PrinterToActual))
    CallDriver(PRNIO_PrinterToActual, W(out), W(in));
  else
    *out = *in;
}

void CPrinter::IO_GetPrintOrigin(int value, int rotation, RECT* box, int* x, int* y) {
  CallDriver(PRNIO_GetPrintOrigin, value, rotation, W(box), W(x), W(y));
}

int CPrinter::IO_GetBarCodeWidth(int type, int ratio, int moduleWidth, int value, const char16_t* data) {
  auto bytes = TextFor(data, plat::CP_ACP, kWidthChars, "barcode data");
  if (!bytes) return 0;
  return int(CallDriver(PRNIO_GetBarCodeWidth, type, ratio, moduleWidth, value, W(bytes->c_str())));
}

int CPrinter::IO_GetBarCodeHeight(int height, int moduleWidth, int humanReadable) {
  return int(CallDriver(PRNIO_GetBarCodeHeight, height, moduleWidth, humanReadable));
}

void CPrinter::IO_FieldCharStep(PrnWord dc, int font, int widthCode, int heightCode, int style, POINT* out,
                                const char16_t* text, int spacing) {
  unsigned codePage = HasEntry(PRNIO_GetPrinterName) && Utf8ForFont(font) ? plat::CP_UTF8 : plat::CP_ACP;
  auto bytes = TextFor(text, codePage, kTextBytes, "text measuring");
  if (!bytes) return;
  CallDriver(PRNIO_FieldCharStep, dc, font, widthCode, heightCode, style, W(out), W(bytes->c_str()), spacing);
}

int CPrinter::IO_GetPrintMaxWidth() { return int(CallDriver(PRNIO_GetPrintMaxWidth)); }

int CPrinter::IO_GetPrintMaxHeight() { return int(CallDriver(PRNIO_GetPrintMaxHeight)); }

PrnWord CPrinter::IO_FieldFont(PrnWord dc, const char16_t* name, int font, int widthCode, int heightCode, int style,
                               int rotation, int spacing) {
  unsigned codePage = HasEntry(PRNIO_GetPrinterName) && Utf8ForFont(font) ? plat::CP_UTF8 : plat::CP_ACP;
  auto bytes = TextFor(name, codePage, kFontNameBytes, "font name");
  if (!bytes) return 0;
  return CallDriver(PRNIO_FieldFont, dc, W(bytes->c_str()), font, widthCode, heightCode, style, rotation, spacing);
}
