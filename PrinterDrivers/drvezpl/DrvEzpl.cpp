// The EZPL driver module: its operations on the driver frame.
#include <string>

#include "PrinterDrivers/drvezpl/EzplDriver.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "PrinterDrivers/shared/DriverModule.h"
#include "PrinterDrivers/shared/SharedOperations.h"

namespace {

// A session answers with the defaults until a parameter text names a model.
void Opened(EzplSession& s) { EzplApply(*s.state, &s.base); }
void BuiltinReady(EzplState& z) { EzplApply(z, nullptr); }

void CleanUp(PRNIO_SESSION* s) {
  EzplClosePort(s);
  SessionReleasePorts(s);
  EzplDropParamsPage(State(s));
}


PrnWord MaxWidth(PRNIO_SESSION* s, const PrnWord*) { return State(s).settings.maxWidth; }
PrnWord MaxHeight(PRNIO_SESSION* s, const PrnWord*) { return State(s).settings.maxLength; }
PrnWord Circle(PRNIO_SESSION*, const PrnWord*) { return 0; }

int Attach(const std::filesystem::path& file) { return ModuleFileIs(file, "DRVEZPL") ? 1 : 0; }

constexpr DriverOperation kOperations[] = {
    {PRNIO_StartPrintLabel, &EzplStartPrintLabel},
    {PRNIO_NextLabel, &EzplNextLabel},
    {PRNIO_EndPrintLabel, &EzplEndPrintLabel},
    {PRNIO_pBarCode, &EzplBarcode},
    {PRNIO_pBitBlt, &EzplBitBlt},
    {PRNIO_pText, &EzplText},
    {PRNIO_pRectangle, &EzplRectangle},
    {PRNIO_pLine, &EzplLine},
    {PRNIO_pCircle, &Circle},
    {PRNIO_ActualToPrinter, &SharedActualToPrinter},
    {PRNIO_PrinterToActual, &SharedPrinterToActual},
    {PRNIO_GetPrintMaxWidth, &MaxWidth},
    {PRNIO_GetPrintMaxHeight, &MaxHeight},
    {PRNIO_PrinterEnumFonts, &EzplEnumFonts},
    {PRNIO_GetBarCodeWidth, &EzplBarcodeWidth},
    {PRNIO_GetBarCodeHeight, &EzplBarcodeHeight},
    {PRNIO_FieldCharStep, &EzplFieldCharStep},
    {PRNIO_FieldFont, &EzplFieldFont},
    {PRNIO_GetPrintOrigin, &SharedGetPrintOrigin},
};

constexpr DriverModuleDef<EzplSession> kModule{
    .builtinFactor = 80,
    .operations = kOperations,
    .usePrinterFunction = &UseEzplPrinterFunction,
    .opened = &Opened,
    .cleanUp = &CleanUp,
    .processAttach = &Attach,
    .builtinReady = &BuiltinReady,
};
using EzplDriverModule = DriverModule<EzplSession, kModule>;

}  // namespace

OVN_DRIVER_MODULE(EzplDriverModule::Ops())
