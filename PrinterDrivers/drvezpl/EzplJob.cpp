// The job's start with the printer set-up, the labels as whole labels or stored forms, the
// next label and the job's end.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "PrinterDrivers/drvezpl/EzplDriver.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "PrinterDrivers/shared/PortNameTests.h"

namespace {

constexpr std::size_t kFormatFilePiece = 1024;
constexpr std::size_t kFormNameLength = 3;
constexpr int kPrinterConfiguredSensor = 3;
constexpr int kMediaTransfer = 1, kMediaDirect = 2;
constexpr int kPeelOff = 1, kApplicator = 2;
constexpr const char* kJobName = "GODEX";

// The label file's name, its first three characters before a dot.
std::string FormName(const std::string& labelName) {
  std::string base = std::filesystem::path(labelName).filename().string();
  base = base.substr(0, base.find('.'));
  return base.substr(0, kFormNameLength);
}

int Millimetres(const EzplState& z, int dots) { return z.Units(dots) / 10; }

// The format file's contents go first, each piece of it a line.
void FormatFile(EzplState& z) {
  if (z.formatFile.empty()) return;
  std::ifstream in(z.formatFile, std::ios::binary);
  char piece[kFormatFilePiece];
  while (in) {
    in.read(piece, sizeof piece);
    const std::size_t n = std::size_t(in.gcount());
    if (!n) break;
    z.Line(std::string_view(piece, n).substr(0, std::string_view(piece, n).find('\0')));
  }
}

void SetUp(EzplState& z, int length, int width) {
  FormatFile(z);
  if (z.settings.clearBuffer) z.Line("~S,BUFCLR");
  z.Line("~MDEL");
  if (z.speed && z.speed >= z.settings.speedLow && z.speed <= z.settings.speedHigh) z.Line(EzplFmt("^S%d", z.speed));
  if (z.darkness >= kEzplLowestDarkness && z.darkness <= kEzplHighestDarkness) z.Line(EzplFmt("^H%d", z.darkness - 1));
  z.Line(EzplFmt("^W%d", Millimetres(z, width)));
  if (z.sensor != kPrinterConfiguredSensor) z.Line(EzplFmt("^G%d", z.sensor));
  if (z.media == kMediaTransfer) z.Line("^AT");
  if (z.media == kMediaDirect) z.Line("^AD");
  int gap = z.gap;
  if (!gap && z.pageLength > length) gap = z.pageLength - length;
  z.Line(EzplFmt("^Q%d,%d", Millimetres(z, length), Millimetres(z, gap)));
  z.Line(EzplFmt("^O%d", z.printMode == kPeelOff ? 1 : z.printMode == kApplicator ? 2 : 0));
}

std::vector<EzplFieldMarks> Marks(const EzplState& z) {
  std::vector<EzplFieldMarks> marks;
  for (const EzplItem& item : z.items)
    if (item.kind == EzplItemKind::Text || item.kind == EzplItemKind::Barcode) marks.push_back(item.marks);
  return marks;
}

void StartLabel(EzplState& z) {
  z.textCalls = z.barcodeCalls = z.graphicCalls = z.lineCalls = z.boxCalls = 0;
  z.pending = {};
}

// One label of `quantity` copies (none after an abort).
void SendLabel(PRNIO_SESSION* s, int quantity) {
  EzplState& z = State(s);
  if (z.aborted) quantity = 0;
  EzplLabelParts parts;
  parts.formName = z.formName;
  parts.cutCount = z.cutCount;
  parts.fields = EzplPrepareFields(Marks(z), z.quantity);
  if (z.form.Mode() != EzplSendMode::Recall) parts.fieldCommands = EzplFieldCommands(s, parts.fields);
  for (const std::string& line : z.form.LabelLines(parts, quantity)) {
    if (z.Failed()) break;
    z.Line(line);
  }
  z.form.LabelSent();
  StartLabel(z);
}

}  // namespace

PrnWord EzplStartPrintLabel(PRNIO_SESSION* s, const PrnWord* a) {
  EzplState& z = State(s);
  z.quantity = int(a[2] & 0xFFFF);
  z.cutCount = int(a[8] & 0xFFFF);
  z.codePage = int(a[5] & 0xFF);
  z.speed = int(a[6] & 0xFF);
  z.darkness = int(a[7] & 0xFF);
  z.aborted = false;
  z.itemsOverflowed = false;
  ResetDriverOutput(&z.out);
  z.bytes.clear();
  StartLabel(z);
  z.labelName = a[1] ? FromPrnWord<const char>(a[1]) : "";
  z.formName = FormName(z.labelName);
  const char* port = a[0] ? FromPrnWord<const char>(a[0]) : "";
  if (*port) z.portName = port;
  std::string upper = z.portName;
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  z.otherPort = IsNonComLptIpPortName(upper.c_str()) != 0;
  z.form.StartJob(z.settings.wholeLabels);
  if (z.form.FormatFlag()) {
    z.items.clear();
    z.graphicCounter = 0;
  }
  if (s->port) EzplClosePort(s);
  // opened as given: a file path keeps its case
  if (!SessionOpenJobPort(s, z.portName.c_str(), kJobName)) return 0;
  if (z.form.FormatFlag()) SetUp(z, int(a[3]), int(a[4]));
  return z.Failed() ? 0 : 1;
}

PrnWord EzplNextLabel(PRNIO_SESSION* s, const PrnWord*) {
  EzplState& z = State(s);
  z.cutCount = std::min(z.cutCount, 1);
  // a whole label carries its own cut count
  if (z.cutCount && z.form.Mode() != EzplSendMode::Whole) z.Line(EzplFmt("^D%d", z.cutCount));
  SendLabel(s, 1);
  // the label goes to the printer as it ends
  const bool written = z.Flush();
  return written && !z.Failed() ? 1 : 0;
}

PrnWord EzplEndPrintLabel(PRNIO_SESSION* s, const PrnWord*) {
  EzplState& z = State(s);
  SendLabel(s, z.quantity);
  const bool failed = z.Failed();
  const bool closed = EzplClosePort(s);
  return closed && !failed ? 1 : 0;
}
