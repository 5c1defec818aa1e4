// Job start, pass control, the label header, label end and job end.
#include <algorithm>
#include <cctype>
#include <fstream>

#include "PrinterDrivers/drvdpl/DplCommands.h"
#include "PrinterDrivers/drvdpl/DplDriver.h"
#include "PrinterDrivers/framework/PortNames.h"

namespace {

constexpr unsigned kComPortPauseMs = 2000;  // after a job on a serial port
constexpr int kMinimumLengthUnits = 1270;   // the "M" command's smallest maximum length

// COM1-COM4 and LPT1-LPT4: slow local ports whose image downloads report their progress.
bool IsLocalPort(const std::string& upper) {
  return upper.size() == 4 && (upper.rfind("COM", 0) == 0 || upper.rfind("LPT", 0) == 0) && upper[3] >= '1' &&
         upper[3] <= '4';
}

// The extra label data file (sub-code 37) as it is, in pieces of 512 bytes.
void SendExtraData(DplState& z) {
  if (z.extraDataFile.empty()) return;
  std::ifstream in(z.extraDataFile, std::ios::binary);
  if (!in) DriverTrace("extra label data file %s cannot be read", z.extraDataFile.c_str());
  char piece[512];
  while (in) {
    in.read(piece, sizeof piece);
    if (in.gcount() > 0 && !z.Raw(std::string_view(piece, std::size_t(in.gcount())))) return;
  }
}

int Sensing(const DplState& z) {
  if (z.settings.sensorSet) return z.settings.sensor;
  if (z.haveLabelFormat && z.labelFormat.continuous) return 0;
  if (z.hostSensing == 1 || z.hostSensing == 2) return z.hostSensing;
  return 1;
}

void FormatEnd(DplState& z, int quantity) {
  if (!z.formatOpen) return;
  z.Format("Q" + DplDigits(quantity, 4));
  z.Format("E");
  z.formatOpen = false;
}

void BlankText(DplState& z) {
  z.pass = 2;
  DplLabelHeader(z);
  DplWriteText(z, PrnRect{10, 10, 10, 10}, " ", 0x619, 301, 351, kDplFirstFont, 0, 401);
}

void PauseAfterComJob(DplState& z) {
  if (!z.comPort) return;
  z.Flush();  // the pause follows the label's data on the wire
  DelayWithMessages(kComPortPauseMs);
}

char SpeedLetter(const DplDerived& d, int step) { return char(64 + d.speedOffset + step); }

}  // namespace

PrnWord DplStartPrintLabel(PRNIO_SESSION* s, const PrnWord* a) {
  DplState& z = State(s);
  DplReady(z);
  const DplDerived& d = z.derived;
  z.numberingPending = z.countBySent = false;
  z.pass = 0;
  z.imageNumber = z.imagesDownloaded = 0;
  z.fieldPrinted = false;
  z.formatOpen = false;
  z.jobOpen = true;
  z.pending.clear();
  z.startBytes = 0;
  z.labelBytesOut = false;
  if (a[3]) z.labelLength = int(a[3]);  // else the length of sub-code 29
  if (z.Failed()) return 0;
  // copies 0 would be the printer's endless quantity: one label is printed
  const int copies = int(a[2] & 0xFFFF);
  z.quantity = copies ? copies : 1;
  z.cutCount = std::min<int>(z.quantity, int(a[8] & 0xFFFF));
  // kept for each label's header, also when the format is not sent again
  z.speed = int(a[6] & 0xFF);
  z.heat = int(a[7] & 0xFF);
  if (!z.fullFormat && z.lastJobOnCom) DelayWithMessages(kComPortPauseMs);
  z.portName = a[0] ? FromPrnWord<const char>(a[0]) : "";
  std::string upper = z.portName;
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  z.localPort = IsLocalPort(upper);
  z.comPort = z.lastJobOnCom = IsComPortName(upper.c_str());
  if (!DplOpenPort(s, z.portName.c_str(), FromPrnWord<const char>(a[1]))) {
    z.jobOpen = false;
    return 0;
  }
  SendExtraData(z);
  // every position and length the driver writes is in 1/100 inch: the printer is told so,
  // whatever unit its set-up (or the extra data) chose
  z.Control("n");
  if (z.settings.optimise && !z.fullFormat) return JobStartWaits(z);
  z.storedImages.clear();  // the module is cleared below
  z.Control("M" + DplDigits(DplUnits(std::max(3 * z.labelLength, kMinimumLengthUnits)), 4));
  const int sensing = Sensing(z);
  if (sensing == 1 || sensing == 2) {
    z.Control("c0000");
    z.Control(sensing == 1 ? "e" : "r");
  } else {
    z.Control("c" + DplDigits(DplUnits(z.labelLength), 4));
  }
  if (d.extendedMemory) z.Control("zC");
  z.Control("qA");
  z.immediateOff = false;
  if (d.extendedMemory) {
    z.Control("qD");
    z.Control("qE");
  }
  if (z.settings.extraMemory || d.extendedMemory) z.Control("qB");
  if (z.settings.formStop) z.Control("f" + DplDigits(z.settings.formStop, 3));
  return JobStartWaits(z);
}

void DplLabelHeader(DplState& z) {
  if (z.formatOpen) return;
  const DplDerived& d = z.derived;
  if (z.printOffset) z.Control("O" + DplDigits(220 - DplUnits(z.printOffset), 4));
  if (d.sendV) z.Control(z.cutCount ? "V1" : "V0");
  z.Control("L");
  z.Format("D" + std::to_string(z.settings.dotWidth) + std::to_string(z.settings.dotHeight));
  if (z.cutCount) z.Format(z.cutCount < 100 ? "c" + DplDigits(z.cutCount, 2) : ":" + DplDigits(z.cutCount, 4));
  if (z.heat) z.Format("H" + DplDigits(z.heat, 2));
  if (d.sendA2) z.Format("A2");
  if ((z.speed || d.alwaysSpeed) && z.speed <= d.speedSteps) {
    z.Format(std::string("P") + SpeedLetter(d, z.speed ? z.speed : d.defaultSpeed));
    if (z.slewStep) z.Format(std::string("S") + SpeedLetter(d, z.slewStep));
  }
  z.formatOpen = true;
}

PrnWord DplPassControl(DplState& z) {
  const int c = z.pass++;
  z.imageNumber = 0;
  if (c == 0) return 1;
  if (c > 1) return 0;
  DplLabelHeader(z);
  return 1;
}

PrnWord DplNextLabel(PRNIO_SESSION* s, const PrnWord*) {
  DplState& z = State(s);
  z.fullFormat = false;
  z.imageNumber = z.imagesDownloaded = 0;
  FormatEnd(z, 1);
  PauseAfterComJob(z);
  // the next label's scan pass downloads its images again; with data optimisation it does
  // not, and the label recalls what the module holds
  if (!z.settings.optimise) z.Control("qA");
  z.countBySent = false;
  z.pass = 0;
  const bool written = z.Flush();
  z.labelBytesOut = false;
  return written ? 1 : 0;
}

PrnWord DplEndPrintLabel(PRNIO_SESSION* s, const PrnWord* a) {
  DplState& z = State(s);
  const int blankLabels = int(a[0] & 0xFFFF);
  if (!z.fieldPrinted) BlankText(z);
  FormatEnd(z, z.quantity);
  if (blankLabels != 0) {
    if (z.haveLabelFormat && z.labelFormat.notSkipFlag) z.cutCount = 0;
    BlankText(z);
    FormatEnd(z, blankLabels);
  }
  const bool written = z.Flush();
  const bool closed = DplClosePort(s);
  // what may not have reached the printer is not recalled by the next job
  if (!(written && closed)) z.storedImages.clear();
  z.jobOpen = false;
  z.fullFormat = false;
  return written && closed ? 1 : 0;
}
