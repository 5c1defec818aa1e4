// The cab driver module: its operations on the driver frame.
#include <string>

#include "PrinterDrivers/drvcmdscript/CabDriver.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "PrinterDrivers/shared/DriverModule.h"
#include "PrinterDrivers/shared/SharedOperations.h"

namespace {

// A session answers as the default model until a parameter text names another.
void Opened(CabSession& s) { CabApply(*s.state, &s.base); }
void BuiltinReady(CabState& z) { CabApply(z, nullptr); }

void CleanUp(PRNIO_SESSION* s) {
  CabClosePort(s);
  SessionReleasePorts(s);
  CabEmptyTable(State(s));
  CabDropParamsPage(State(s));
}

PrnWord MaxWidth(PRNIO_SESSION* s, const PrnWord*) { return State(s).Dots(State(s).Model().maxWidth); }
PrnWord MaxHeight(PRNIO_SESSION* s, const PrnWord*) { return State(s).Dots(State(s).Model().maxLength); }

int Attach(const std::filesystem::path& file) { return ModuleFileIs(file, "DRVCMDSCRIPT") ? 1 : 0; }

constexpr DriverOperation kOperations[] = {
    {PRNIO_StartPrintLabel, &CabStartPrintLabel},
    {PRNIO_NextLabel, &CabNextLabel},
    {PRNIO_EndPrintLabel, &CabEndPrintLabel},
    {PRNIO_pBitBlt, &CabBitBlt},
    {PRNIO_pBarCode, &CabBarcode},
    {PRNIO_pText, &CabText},
    {PRNIO_pRectangle, &CabRectangle},
    {PRNIO_pLine, &CabLine},
    {PRNIO_pCircle, &CabCircle},
    {PRNIO_ActualToPrinter, &SharedActualToPrinter},
    {PRNIO_PrinterToActual, &SharedPrinterToActual},
    {PRNIO_GetPrintOrigin, &SharedGetPrintOrigin},
    {PRNIO_GetBarCodeWidth, &CabBarcodeWidth},
    {PRNIO_GetBarCodeHeight, &CabBarcodeHeight},
    {PRNIO_FieldCharStep, &CabFieldCharStep},
    {PRNIO_GetPrintMaxWidth, &MaxWidth},
    {PRNIO_GetPrintMaxHeight, &MaxHeight},
    {PRNIO_FieldFont, &CabFieldFont},
    {PRNIO_PrinterEnumFonts, &CabEnumFonts},
};

constexpr DriverModuleDef<CabSession> kModule{
    .operations = kOperations,
    .usePrinterFunction = &UseCabPrinterFunction,
    .opened = &Opened,
    .cleanUp = &CleanUp,
    .processAttach = &Attach,
    .builtinReady = &BuiltinReady,
};
using CabDriverModule = DriverModule<CabSession, kModule>;

}  // namespace

OVN_DRIVER_MODULE(CabDriverModule::Ops())
