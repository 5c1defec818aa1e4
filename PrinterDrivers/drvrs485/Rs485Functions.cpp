// The printer-function sub-codes the labeller's print path takes: one row per sub-code, in
// code order. The rest of the driver's answers come with its dispatcher.
#include <cctype>
#include <cstring>

#include "PrinterDrivers/drvrs485/Rs485Driver.h"
#include "PrinterDrivers/framework/PrinterFunctionTable.h"
#include "PrinterDrivers/framework/SessionFunctions.h"

namespace {

using prnanswer::kNo;
using prnanswer::kYes;

constexpr const char* kPrinterName = "DRVRS485";
constexpr unsigned kHalfWord = 0xFFFF;

Rs485State& Z(const PrinterFunctionCall& c) { return State(c.session); }
const char* TextOr(PrnWord p) { return p ? FromPrnWord<const char>(p) : ""; }

PrnWord PrinterName(const PrinterFunctionCall& c) {
  if (c.parameter) std::strcpy(FromPrnWord<char>(c.parameter), kPrinterName);
  return PrnWord(std::strlen(kPrinterName));
}
// The label's height (0.1 mm) in the low half, the rest kept as it comes.
PrnWord PaperSize(const PrinterFunctionCall& c) {
  Z(c).labelHeight = int(unsigned(c.parameter) & kHalfWord);
  Z(c).labelHeightHigh = int((unsigned(c.parameter) >> 16) & kHalfWord);
  return kNo;
}
PrnWord DriverParameters(const PrinterFunctionCall& c) {
  Rs485State& z = Z(c);
  z.settingsLine = TextOr(c.parameter);
  Rs485ApplySettings(z);
  return kNo;
}
PrnWord PortText(const PrinterFunctionCall& c) {
  std::string name = TextOr(c.parameter);
  for (char& ch : name) ch = char(std::toupper(static_cast<unsigned char>(ch)));
  Z(c).portName = name;
  return kYes;
}
// A new format: the whole of it goes with the next label.
PrnWord JobDriverText(const PrinterFunctionCall& c) {
  Rs485State& z = Z(c);
  z.sendFormat = z.settings.optimizeVarData ? z.formatPending : true;
  return kNo;
}
PrnWord AbortOutput(const PrinterFunctionCall& c) {
  Z(c).abortFlag = c.parameter ? 1 : 0;
  return kYes;
}
// The engine starts a label series: the model is asked again before it.
PrnWord FirstPass(const PrinterFunctionCall& c) {
  Z(c).checkModel = true;
  Z(c).formatPending = c.parameter != 0;
  return kYes;
}

constexpr PrinterFunctionRow kRs485Functions[] = {
    {subcode::PrinterName, PrinterName},
    {subcode::ServerFunction, prnfn::Server<kNo>},
    {subcode::PaperSize, PaperSize},
    {subcode::DriverParameters, DriverParameters},
    {subcode::PortText, PortText},
    {subcode::JobDriverText, JobDriverText},
    {subcode::AbortOutput, AbortOutput},
    {subcode::FirstPass, FirstPass},
    {subcode::KeepPortOpen, prnfn::KeepPortOpen},
    {subcode::ReleasePort, prnfn::ReleasePorts},
    {subcode::ServerEntry, prnfn::ServerEntry<kYes>},
};
static_assert(InCodeOrder(kRs485Functions), "the labeller's function rows must stay in code order");

}  // namespace

void UseRs485PrinterFunction(DriverOps& ops) { UseTablePrinterFunction<kRs485Functions>(ops); }
