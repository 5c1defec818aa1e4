// The road of a coder job: the start (the port and the format's "F" record), the job
// settings and print command of each label, the next label's format, and the job's end.
#include <fstream>

#include "PrinterDrivers/drvcoder/CoderDriver.h"
#include "PrinterDrivers/drvcoder/CoderPortNames.h"
#include "PrinterDrivers/drvcoder/CoderRecords.h"
#include "PrinterDrivers/drvcoder/CoderTextIds.h"
#include "PrinterDrivers/framework/dialogs/HostUi.h"
#include "platform/WinMath.h"

namespace {

constexpr unsigned kNextLabelDelayMs = 1000, kEndDelayMs = 2000;
constexpr std::size_t kHeaderFileBlock = 512;
constexpr int kNgBatchDensityScale = 32, kBatchDensity = 50;

// "S", "D" and, outside class 4, "P", "N000" and "O000"; a failure closes the port.
bool SendJobSettings(CoderState& z) {
  CoderLink& l = z.link;
  const CoderSettings& s = z.settings;
  bool ok = true;
  if (const std::string speed = CoderSpeedRecord(s, z.speed); !speed.empty()) {
    ok = l.SendRecord(speed);
    if (l.StoringFirst()) l.batchSpeed = std::stoi(speed.substr(1));
  }
  const std::string density = CoderDensityRecord(s, z.density);
  ok = ok && l.SendRecord(density);
  if (l.StoringFirst())
    l.batchDensity = s.modelClass == kClassNg ? plat::MulDiv(100, std::stoi(density.substr(1)), kNgBatchDensityScale)
                                              : kBatchDensity;
  if (ok && s.modelClass != kClassNg) {
    z.pressure = CoderPressure(z.pressure);
    ok = l.SendRecord("P" + CoderNumber(z.pressure, 2)) && l.SendRecord("N000") && l.SendRecord("O000");
  }
  if (!ok) CoderCloseJobPort(z);
  return ok;
}

void SendHeaderFile(CoderState& z) {
  if (z.headerFile.empty()) return;
  std::ifstream in(z.headerFile, std::ios::binary);
  char block[kHeaderFileBlock];
  while (in) {
    in.read(block, sizeof block);
    const std::size_t n = std::size_t(in.gcount());
    if (n && z.link.Write(std::string_view(block, n)) != n) return;
  }
}

// The format's variables and the running numbers of automatic names start again.
void NewFormat(CoderState& z) {
  z.variables.clear();
  z.countNameSeq = z.dateNameSeq = 0;
}

}  // namespace

PrnWord CoderStartPrintLabel(PRNIO_SESSION* s, const PrnWord* a) {
  CoderState& z = State(s);
  if (z.serviceSession) {
    HostAsk({"CODERSERVICEOPEN", CoderText(z, IDS_ERRORMSG), CoderText(z, IDS_INSERVMENU), {}, HostButtons::Ok, 0});
    return 0;
  }
  z.counterGiven = false;
  z.dateOrderSent = false;
  NewFormat(z);
  z.link.NewJob();
  z.quantity = int(a[2] & 0xFFFF);
  z.speed = int(a[6] & 0xFF);
  z.density = int(a[7] & 0xFF);
  z.labelName = CoderWordText(a[1]);
  z.portName = CoderWordText(a[0]);
  z.link.noProgress = IsQuietPort(z.portName.c_str()) != 0;
  z.link.labelPath = z.labelName;
  if (z.settings.continuousPrint) z.replaceOutputFile = true;
  if (!CoderOpenJobPort(z, z.portName, z.labelName) || !z.link.OpenFormat(z.link.BatchActive())) {
    CoderCloseJobPort(z);
    return 0;
  }
  SendHeaderFile(z);
  return 1;
}

PrnWord CoderNextLabel(PRNIO_SESSION* s, const PrnWord*) {
  CoderState& z = State(s);
  z.replaceOutputFile = false;
  NewFormat(z);
  if (!SendJobSettings(z)) return 0;
  z.link.PrintCommand(1);
  z.link.LineDelay(kNextLabelDelayMs);
  return z.link.OpenFormat(z.link.BatchActive()) ? 1 : 0;
}

PrnWord CoderEndPrintLabel(PRNIO_SESSION* s, const PrnWord* a) {
  CoderState& z = State(s);
  const int extra = int(a[0] & 0xFFFF);
  z.link.LineDelay(kEndDelayMs);
  if (SendJobSettings(z)) {
    z.link.PrintCommand(z.quantity);
    if (extra && z.link.OpenFormat(false)) z.link.PrintCommand(extra);
  }
  CoderCloseJobPort(z);
  z.replaceOutputFile = false;
  return 1;
}
