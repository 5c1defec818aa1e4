// The coder driver module: its operations on the driver frame.
#include <cctype>
#include <string>

#include "PrinterDrivers/drvcoder/CoderDriver.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "PrinterDrivers/shared/DriverModule.h"
#include "PrinterDrivers/shared/HostCallback.h"

namespace {

void Bind(CoderState& z) {
  z.link.progress = [&z](int request, long value) {
    CallDriverHostCallback(request, PrnWord(value), z.session);
  };
}
void Opened(CoderSession& s) {
  Bind(*s.state);
  s.base.factor = s.state->settings.dotsPerCmX;
}
void BuiltinReady(CoderState& z) { Bind(z); }

void CleanUp(PRNIO_SESSION* s) {
  CoderState& z = State(s);
  z.link.DiscardStored();
  CoderCloseJobPort(z);
  SessionReleasePorts(s);
  CoderDropParamsPage(z);
}

PrnWord Copy(PRNIO_SESSION*, const PrnWord* a) {
  *FromPrnWord<PrnRect>(a[0]) = *FromPrnWord<const PrnRect>(a[1]);
  return 1;
}
PrnWord MaxWidth(PRNIO_SESSION* s, const PrnWord*) { return State(s).settings.maxWidth; }
PrnWord MaxHeight(PRNIO_SESSION* s, const PrnWord*) { return State(s).settings.maxLength; }
PrnWord Circle(PRNIO_SESSION*, const PrnWord*) { return 0; }

constexpr DriverOperation kOperations[] = {
    {PRNIO_StartPrintLabel, &CoderStartPrintLabel},
    {PRNIO_NextLabel, &AnswerOne<&CoderNextLabel>, &CoderNextLabel},
    {PRNIO_EndPrintLabel, &CoderEndPrintLabel},
    {PRNIO_pBitBlt, &CoderBitmapField},
    {PRNIO_pBarCode, &AnswerOne<&CoderBarcodeField>, &CoderBarcodeField},
    {PRNIO_pText, &AnswerOne<&CoderTextField>, &CoderTextField},
    {PRNIO_pRectangle, &CoderRectangleField},
    {PRNIO_pLine, &CoderLineField},
    {PRNIO_pCircle, &Circle},
    {PRNIO_ActualToPrinter, &Copy},
    {PRNIO_PrinterToActual, &Copy},
    {PRNIO_GetPrintOrigin, &CoderPrintOrigin},
    {PRNIO_GetBarCodeWidth, &CoderBarcodeWidth},
    {PRNIO_GetBarCodeHeight, &CoderBarcodeHeight},
    {PRNIO_FieldCharStep, &CoderFieldCharStep},
    {PRNIO_GetPrintMaxWidth, &MaxWidth},
    {PRNIO_GetPrintMaxHeight, &MaxHeight},
    {PRNIO_FieldFont, &CoderFieldFont},
    {PRNIO_PrinterEnumFonts, &CoderEnumFonts},
};

constexpr DriverModuleDef<CoderSession> kModule{
    .builtinFactor = 80,
    .operations = kOperations,
    .usePrinterFunction = &UseCoderPrinterFunction,
    .opened = &Opened,
    .cleanUp = &CleanUp,
    .builtinReady = &BuiltinReady,
};
using CoderDriverModule = DriverModule<CoderSession, kModule>;

}  // namespace

OVN_DRIVER_MODULE(CoderDriverModule::Ops())
