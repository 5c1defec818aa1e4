// The job steps: job start (port, format or format select), the passes of a label, the
// print command between labels and the job end.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "PrinterDrivers/drvautonics/RingDriver.h"
#include "PrinterDrivers/framework/PortNames.h"
#include "PrinterDrivers/framework/dialogs/HostUi.h"

namespace {

constexpr unsigned kAfterSerialJobMs = 7000;  // a printer on a direct line digests its last job
constexpr const char* kResetDocument = "Reset";

// The filler field of a job without fields, so that the printer still gets a label.
constexpr PrnRect kFillerRect{10, 10, 10, 10};
constexpr PrnWord kFillerFlags = 1561, kFillerWidth = 301, kFillerHeight = 351, kFillerFont = 100, kFillerPitch = 401;

bool IsLocalPortName(const std::string& upper) {
  return upper.size() == 4 && (upper.rfind("COM", 0) == 0 || upper.rfind("LPT", 0) == 0) && upper[3] >= '1' &&
         upper[3] <= '4';
}

void FillerField(PRNIO_SESSION* s) {
  RingState& z = State(s);
  PrnRect rect = kFillerRect;
  char blank[] = " ";
  const PrnWord args[10] = {ToPrnWord(&rect), ToPrnWord(blank),
                            kFillerFlags,     0,
                            kFillerWidth,     kFillerHeight,
                            kFillerFont,      0,
                            kFillerPitch,     0};
  for (int pass = 1; pass <= 2; ++pass) {
    z.fieldCounter = 0;
    z.pass = pass;
    RingText(s, args);
  }
}

// The line settings of a direct serial port; a port without them is refused, since any
// settings the driver made up could garble the job.
bool DirectSerialSettings(RingState& z) {
  int index = 0, flow = 0;
  unsigned settings = 0;
  if (!ParseComPortName(z.portName.c_str(), &index, &settings, &flow)) {
    const std::string text = "Cannot open port: " + z.portName + " has no line settings (\"" + z.portName +
                             ":\" in the [ports] section of " + PortTableFile().string() + ")";
    DriverTrace("%s", text.c_str());
    HostAsk({"RINGPORTSETTINGS", "Error", text, z.portName, HostButtons::Ok, 0});
    return false;
  }
  z.serialIndex = index;
  z.lineSettings = settings;
  z.flow = flow;
  return true;
}

}  // namespace

PrnWord RingStartPrintLabel(PRNIO_SESSION* s, const PrnWord* a) {
  RingState& z = State(s);
  z.out.cancelled = 0;
  z.formatSent = z.fourArgumentPrint = z.counterNext = z.fieldPrinted = false;
  z.fieldCounter = z.bitmapCount = z.variableBitmapCount = z.pass = 0;
  z.boxes.clear();
  z.boxCounter = 0;
  if (z.Failed()) return 0;
  if (z.opt.ignoreRepeat) {
    z.labelLength = int(a[3] & 0xFFFF);
    z.labelWidth = int(a[4] & 0xFFFF);
  }
  z.copies = int(a[2] & 0xFFFF);
  z.cutCopies = std::min(z.copies, int(a[8] & 0xFFFF));
  z.unusedByte = int(a[5] & 0xFF);
  z.speed = int(a[6] & 0xFF);
  z.adjust = int(a[7] & 0xFF);
  const char* label = FromPrnWord<const char>(a[1]);
  if (!z.newFormat && label && z.lastJobDirectSerial && !z.opt.noDelay) DelayWithMessages(kAfterSerialJobMs);

  const char* name = FromPrnWord<const char>(a[0]);
  // the names are told apart upper-cased; a file path keeps its case to be opened
  z.portName = name ? name : "";
  std::string upper = z.portName;
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  if (upper.find('/') == std::string::npos) z.portName = upper;
  z.localPortName = IsLocalPortName(upper);
  z.directSerial = IsComPortNumberName(upper.c_str()) && !z.opt.spooler;
  z.lastJobDirectSerial = z.directSerial;
  if (z.directSerial && !DirectSerialSettings(z)) return 0;

  if (!label) {
    z.newFormat = true;
    if (!RingOpenJobPort(z, z.portName.c_str(), kResetDocument)) return 0;
    RingResetPrinter(z);
    RingCloseJobPort(z);
    return 1;
  }
  if (!RingOpenJobPort(z, z.portName.c_str(), label)) return 0;
  if (!z.newFormat && z.currentFormat < 0) z.currentFormat = 0;
  const int sent = z.newFormat ? RingSendLabelFormat(z) : RingSendCommand(z, "SFM", 1, z.currentFormat + 1);
  if (!sent) {
    RingCloseJobPort(z);
    return 0;
  }
  return 1;
}

PrnWord RingPassControl(RingState& z) {
  z.fieldCounter = z.bitmapCount = z.variableBitmapCount = 0;
  if (z.pass >= 3) return 0;
  ++z.pass;
  if (z.pass == 2) {
    if (!z.newFormat)
      z.formatSent = true;
    else
      RingSendLabelFormat(z);
  }
  return z.pass <= 2 ? 1 : 0;
}

PrnWord RingNextLabel(PRNIO_SESSION* s, const PrnWord*) {
  RingState& z = State(s);
  z.newFormat = false;
  z.fieldCounter = z.variableBitmapCount = z.bitmapCount = 0;
  const int printed = RingPrintLabels(z, 1);
  z.formatSent = true;
  z.pass = 0;
  return printed;
}

PrnWord RingEndPrintLabel(PRNIO_SESSION* s, const PrnWord* a) {
  RingState& z = State(s);
  const int extra = int(std::int16_t(a[0] & 0xFFFF));
  if (!z.fieldPrinted) FillerField(s);
  RingPrintLabels(z, z.copies);
  if (extra > 0) {
    RingSendLabelFormat(z);
    FillerField(s);
    RingPrintLabels(z, extra);
  }
  const bool failed = z.Failed();
  const int closed = RingCloseJobPort(z);
  if (!z.opt.noVariable) z.newFormat = false;
  return closed && !failed ? 1 : 0;
}
