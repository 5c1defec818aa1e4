// A job of pages: each label one page in page mode, printed with its copies and cuts.
#include <algorithm>
#include <cctype>
#include <string>

#include "PrinterDrivers/drvreceipt/ReceiptDriver.h"
#include "PrinterDrivers/framework/SessionPort.h"

namespace {

constexpr unsigned char kMotionUnits = 203;
constexpr const char* kJobName = "DRVRECEIPT";

// The page printed `copies` times: the page again for each copy but the last, which
// prints and leaves page mode; the cut after each `interval` copies and after the last.
void PrintCopies(ReceiptState& z, int copies) {
  if (copies <= 0) return;
  const int interval = z.copiesDivisor;
  const bool cutter = z.settings.type == kReceiptTypeCbm || z.settings.type == kReceiptTypeTm;
  const std::string cut = std::string("V") + 'B' + char(0);
  for (int copy = 1; copy < copies; ++copy) {
    z.Command(kReceiptEsc, std::string(1, kReceiptFf));
    if (cutter && interval && copy % interval == 0) z.Command(kReceiptGs, cut);
  }
  z.Command(0, std::string(1, kReceiptFf));
  if (cutter && interval) z.Command(kReceiptGs, cut);
}

}  // namespace

void ReceiptPageStart(ReceiptState& z) {
  z.Command(kReceiptEsc, "L");
  z.Command(kReceiptGs, std::string("P") + char(kMotionUnits) + char(kMotionUnits));
  const int height = std::min(z.labelLength, z.settings.maxLength);
  z.Command(kReceiptEsc, "W" + ReceiptWord(0) + ReceiptWord(0) + ReceiptWord(z.settings.paperWidth) + ReceiptWord(height));
  if (z.settings.type == kReceiptTypeSpp) z.Command(kReceiptEsc, std::string("G") + char(z.settings.doubleStrike ? 1 : 0));
}

PrnWord ReceiptStartPrintLabel(PRNIO_SESSION* s, const PrnWord* a) {
  ReceiptState& z = State(s);
  z.quantity = int(a[2] & 0xFFFF);
  z.copiesDivisor = int(a[8] & 0xFFFF);
  z.nextSerial = z.nextVariable = false;
  z.cancelled = false;
  z.itemsOverflowed = false;
  z.textCalls = z.barcodeCalls = z.bitmapCalls = 0;
  if (z.formatMode) z.items.clear();
  ResetDriverOutput(&z.out);
  z.bytes.clear();
  const char* port = a[0] ? FromPrnWord<const char>(a[0]) : "";
  if (*port) z.portName = port;
  if (s->port) ReceiptClosePort(s);
  // opened as given: a file path keeps its case
  if (!SessionOpenJobPort(s, z.portName.c_str(), kJobName)) return 0;
  ReceiptPageStart(z);
  return z.Failed() ? 0 : 1;
}

PrnWord ReceiptNextLabel(PRNIO_SESSION* s, const PrnWord*) {
  ReceiptState& z = State(s);
  z.copiesDivisor = std::min(z.copiesDivisor, 1);
  const bool written = ReceiptWriteItems(s);
  PrintCopies(z, 1);
  z.textCalls = z.barcodeCalls = z.bitmapCalls = 0;
  z.formatMode = false;
  ReceiptPageStart(z);
  const bool flushed = z.Flush();
  return written && flushed && !z.Failed() ? 1 : 0;
}

PrnWord ReceiptEndPrintLabel(PRNIO_SESSION* s, const PrnWord* a) {
  ReceiptState& z = State(s);
  bool written = ReceiptWriteItems(s);
  PrintCopies(z, z.quantity);
  if (const int extra = int(a[0] & 0xFFFF); extra > 0 && !z.Failed()) {
    ReceiptPageStart(z);
    written = ReceiptWriteItems(s) && written;
    PrintCopies(z, extra);
  }
  const bool failed = z.Failed();
  const bool closed = ReceiptClosePort(s);
  z.formatMode = z.jobMode;
  return written && closed && !failed ? 1 : 0;
}
