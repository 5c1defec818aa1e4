// The RING driver module: its operations on the driver frame. The block entry answers a
// fixed 1 for the text and rectangle codes where the ordinal entries give the operation's
// own result; the end of a label and of a job answer whether it reached the printer whole
// on both, so that the engine learns of a label the printer did not get.
#include "PrinterDrivers/drvautonics/RingDriver.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "PrinterDrivers/shared/DriverModule.h"

namespace {

void Opened(RingSession& s) { s.base.factor = s.state->opt.resolution; }

// An open session holds no port: a job's port closes with the job, a kept one with sub-code
// 171. What a host left open is closed here rather than lost.
void CleanUp(PRNIO_SESSION* s) {
  RingState& z = State(s);
  RingCloseJobPort(z);
  RingDeletePatternBrush(z, 0);
  RingDropParamsPage(z);
  SessionReleasePorts(s);
}

// Rectangles between label units and dots; the ordinal entries answer the bottom.
PrnWord ToPrinter(PRNIO_SESSION* s, const PrnWord* a) {
  auto* out = FromPrnWord<PrnRect>(a[0]);
  const auto* in = FromPrnWord<const PrnRect>(a[1]);
  if (!out || !in) return 0;
  RectActualToPrinter(s, out, in);
  return out->bottom;
}
PrnWord ToActual(PRNIO_SESSION* s, const PrnWord* a) {
  auto* out = FromPrnWord<PrnRect>(a[0]);
  const auto* in = FromPrnWord<const PrnRect>(a[1]);
  if (!out || !in) return 0;
  RectPrinterToActual(s, out, in);
  return out->bottom;
}
PrnWord MaxWidth(PRNIO_SESSION* s, const PrnWord*) { return State(s).opt.maxWidth; }
PrnWord MaxHeight(PRNIO_SESSION* s, const PrnWord*) { return State(s).opt.maxLength; }
PrnWord Circle(PRNIO_SESSION*, const PrnWord*) { return 0; }

int Attach(const std::filesystem::path& file) {
  if (!RingModuleNameAccepted(file.filename().string())) return 0;
  SetRingSettingsFolder(RingSetupFolderFor(file.parent_path()));
  return 1;
}

constexpr DriverOperation kOperations[] = {
    {PRNIO_StartPrintLabel, &RingStartPrintLabel},
    {PRNIO_NextLabel, &RingNextLabel},
    {PRNIO_EndPrintLabel, &RingEndPrintLabel},
    {PRNIO_pText, &AnswerOne<RingText>, &RingText},
    {PRNIO_pBarCode, &RingBarcode},
    {PRNIO_pBitBlt, &RingBitBlt},
    {PRNIO_GetBarCodeWidth, &RingBarcodeWidth},
    {PRNIO_GetBarCodeHeight, &RingBarcodeHeight},
    {PRNIO_FieldCharStep, &RingFieldCharStep},
    {PRNIO_FieldFont, &RingFieldFont},
    {PRNIO_pRectangle, &RingRectangle},
    {PRNIO_pLine, &RingLine},
    {PRNIO_pCircle, &Circle},
    {PRNIO_ActualToPrinter, &AnswerOne<ToPrinter>, &ToPrinter},
    {PRNIO_PrinterToActual, &AnswerOne<ToActual>, &ToActual},
    {PRNIO_GetPrintOrigin, &RingPrintOrigin},
    {PRNIO_PrinterEnumFonts, &RingEnumFonts},
    {PRNIO_GetPrintMaxWidth, &MaxWidth},
    {PRNIO_GetPrintMaxHeight, &MaxHeight},
};

constexpr DriverModuleDef<RingSession> kModule{
    .builtinFactor = 118,
    .operations = kOperations,
    .usePrinterFunction = &UseRingPrinterFunction,
    .write = &RingPortWrite,
    .opened = &Opened,
    .cleanUp = &CleanUp,
    .closedNone = 1,
    .processAttach = &Attach,
};
using RingDriverModule = DriverModule<RingSession, kModule>;

}  // namespace

OVN_DRIVER_MODULE(RingDriverModule::Ops())
