// Job start with the printer set-up, the label written at its end (plain or as a template
// and its recall), the cut and the quantity.
#include <algorithm>
#include <cctype>
#include <string>

#include "PrinterDrivers/drvbixolon/BixCommands.h"
#include "PrinterDrivers/drvbixolon/BixDriver.h"
#include "PrinterDrivers/drvbixolon/BixFormat.h"
#include "PrinterDrivers/framework/Ports.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "PrinterDrivers/shared/PortNameTests.h"

namespace {

constexpr int kGapSensing = 1, kMarkSensing = 2, kThermalTransfer = 1;
constexpr int kContinuousGap = 30;
constexpr int kHighestDarkness = 20;
constexpr const char* kTemplateName = "Orvtpl";
constexpr const char* kDriverName = "DRVBIXOLON";
constexpr int kUsbReadMs = 5000, kUsbShortReadMs = 100;

void ReleaseStored(BixState& z) {
  if (z.settings.flash) z.Line("ID*");
}

void SetUp(BixState& z) {
  const BixSettings& e = z.settings;
  z.Line("CB");
  z.Line(e.doubleBuffering ? "SB1" : "SB0");
  if (z.speed != 0 && z.speed <= e.highestSpeed) z.Line(BixFmt("SS%d", z.speed - e.speedOffset));
  if (z.darkness >= 1 && z.darkness <= kHighestDarkness) z.Line(BixFmt("SD%d", z.darkness - 1));
  z.Line(BixFmt("SW%d", z.labelWidth));
  if (z.continuous)
    z.Line(BixFmt("SL%d,0,C", z.labelLength));
  else if (z.sensing == kGapSensing)
    z.Line(BixFmt("SL%d,%d,G", z.labelLength, z.gapDots));
  else if (z.sensing == kMarkSensing)
    z.Line(BixFmt("SL%d,0,B,%d", z.labelLength, z.gapDots));
  else
    z.Line(BixFmt("SL%d,%d,C", z.labelLength, kContinuousGap));
  if (e.thermalTransfer && z.mediaType) z.Line(z.mediaType == kThermalTransfer ? "STt" : "STd");
  z.Line(BixFmt("SM%d,%d", z.marginX, z.marginY));
  z.Line("SOT");
  z.Line(BixFmt("CS%d,%d", e.country, z.codePage));
}

bool Refreshed(const BixEntry& e) { return e.counter || e.variable; }

// Template mode: FLASH and a variable field, and no field past the printer's limits (which
// then goes out with every whole label rather than standing still in the template).
bool TemplateMode(const BixState& z) {
  if (!z.settings.flash) return false;
  bool variable = false;
  for (const BixEntry& e : z.entries) {
    if (e.beyondLimits) return false;
    if ((e.kind == BixKind::Text || e.kind == BixKind::Barcode || e.kind == BixKind::Graphic) && Refreshed(e))
      variable = true;
  }
  return variable;
}

void Finish(BixState& z, int q) {
  if (z.settings.cutter) z.Line(z.cutInterval ? BixFmt("CUTy,%d", z.cutInterval) : std::string("CUTn"));
  z.Line(BixFmt("P%d", q));
}

void SlcsWholeLabel(BixState& z) {
  BixLabelWriter w(z, false);
  for (const BixEntry& e : z.entries) w.CounterCommand(e);
  for (const BixEntry& e : z.entries) {
    if (z.Failed()) return;
    w.Field(e);
  }
}

void SlcsRecordTemplate(BixState& z) {
  BixLabelWriter w(z, true);
  z.Line("");
  z.Line("TD*");
  z.Line(BixFmt("TS'%s'", kTemplateName));
  for (const BixEntry& e : z.entries) w.CounterCommand(e);
  for (const BixEntry& e : z.entries) w.Field(e);
  z.Line("TE");
  for (BixEntry& e : z.entries) e.templateData = e.data;
}

// A value that the template would cut, or whose fixed parts it holds otherwise, sends
// the label whole: the printer never shows a stale or a cut value.
bool SlcsValuesFit(BixState& z) {
  BixLabelWriter w(z, true);
  for (const BixEntry& e : z.entries)
    if (!w.FitsTemplate(e)) return false;
  return true;
}

void SlcsRecallTemplate(BixState& z) {
  BixLabelWriter values(z, true);
  z.Line(BixFmt("TR'%s'", kTemplateName));
  z.Line("?");
  // the values in the order the template declared them: counters, then variables
  for (const BixEntry& e : z.entries)
    if (e.counter && e.kind != BixKind::Graphic) z.Line(values.Value(e));
  for (const BixEntry& e : z.entries)
    if (e.variable && e.kind != BixKind::Graphic) z.Line(values.Value(e));
}

}  // namespace

void BixWriteLabel(BixState& z, int q) {
  if (z.aborted || q == 0) return;
  if (TemplateMode(z)) {
    if (z.recording) SlcsRecordTemplate(z);
    if (SlcsValuesFit(z))
      SlcsRecallTemplate(z);
    else
      SlcsWholeLabel(z);
  } else {
    SlcsWholeLabel(z);
  }
  if (z.Failed()) return;
  Finish(z, q);
}

PrnWord BixStartPrintLabel(PRNIO_SESSION* s, const PrnWord* a) {
  BixState& z = State(s);
  ResetDriverOutput(&z.out);
  z.pending.clear();
  z.aborted = false;
  z.copies = int(a[2] & 0xFFFF);
  z.codePage = int(a[5] & 0xFF);
  z.speed = int(a[6] & 0xFF);
  z.darkness = int(a[7] & 0xFF);
  z.cutInterval = int(a[8] & 0xFFFF);
  // a job whose first label is new records its layout, with or without the job text (37)
  if (z.firstLabel) {
    z.recording = true;
    z.entries.clear();
  }
  z.graphicsSent = z.calls = z.counters = z.variables = 0;
  z.nextCounter = false;
  std::string port = a[0] ? FromPrnWord<const char>(a[0]) : z.portName.c_str();
  z.nonDevicePort = IsNonDevicePortName(port.c_str()) != 0;
  std::string upper = port;
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  z.portName = upper;
  // a file path keeps its case
  if (SessionOpenJobPort(s, port.c_str(), kDriverName) == 0) {
    BixClosePort(s);
    return 0;
  }
  // a USB printer answers in one block, within the read times it is given
  PORT_RECORD* opened = SessionPort(s);
  z.usb = opened && PortGetType(opened) == PORT_Usb;
  if (z.usb) PortSetParams(opened, kUsbReadMs, kUsbShortReadMs);
  if (z.recording) ReleaseStored(z);
  if (!z.recording) return 1;
  SetUp(z);
  return z.Failed() ? 0 : 1;
}

PrnWord BixNextLabel(PRNIO_SESSION* s, const PrnWord*) {
  BixState& z = State(s);
  BixWriteLabel(z, 1);
  z.calls = z.counters = z.variables = 0;
  z.recording = false;
  return z.Flush() && !z.Failed() ? 1 : 0;
}

PrnWord BixEndPrintLabel(PRNIO_SESSION* s, const PrnWord*) {
  BixState& z = State(s);
  BixWriteLabel(z, z.copies);
  // the stored images stay: a later job of the same layout recalls the template that names them
  z.recording = false;
  const bool failed = z.Failed();
  const bool closed = BixClosePort(s);
  return closed && !failed ? 1 : 0;
}
