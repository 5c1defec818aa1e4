// The FGL ticket printer driver module: its operations on the driver frame.
#include <string>

#include "PrinterDrivers/drvfgl/FglDriver.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "PrinterDrivers/shared/DriverModule.h"
#include "PrinterDrivers/shared/SharedOperations.h"
#include "platform/module/EntryGuard.h"
#include "platform/module/Export.h"

namespace {

// A session answers as the default model until an option text names another.
void Opened(FglSession& s) { FglApplyOptions(*s.state, &s.base); }
void BuiltinReady(FglState& z) { FglApplyOptions(z, nullptr); }

void CleanUp(PRNIO_SESSION* s) {
  State(s).Flush();
  SessionReleasePorts(s);
  FglDropParamsPage(State(s));
}

PrnWord MaxWidth(PRNIO_SESSION* s, const PrnWord*) { return PrnWord(State(s).opt.model.maxWidth); }
PrnWord MaxHeight(PRNIO_SESSION* s, const PrnWord*) { return PrnWord(State(s).opt.model.maxHeight); }
PrnWord Circle(PRNIO_SESSION*, const PrnWord*) { return 0; }

int Attach(const std::filesystem::path& file) { return ModuleFileIs(file, "DRVFGL") ? 1 : 0; }

constexpr DriverOperation kOperations[] = {
    {PRNIO_StartPrintLabel, &FglStartPrintLabel},
    {PRNIO_NextLabel, &FglNextLabel},
    {PRNIO_EndPrintLabel, &FglEndPrintLabel},
    {PRNIO_pBitBlt, &FglBitBlt},
    {PRNIO_pBarCode, &FglBarcode},
    {PRNIO_pText, &FglText},
    {PRNIO_pRectangle, &FglRectangle},
    {PRNIO_pLine, &FglLine},
    {PRNIO_pCircle, &Circle},
    {PRNIO_ActualToPrinter, &FglToPrinter},
    {PRNIO_PrinterToActual, &FglToActual},
    {PRNIO_GetPrintOrigin, &SharedGetPrintOrigin},
    {PRNIO_GetBarCodeWidth, &FglBarcodeWidth},
    {PRNIO_GetBarCodeHeight, &FglBarcodeHeight},
    {PRNIO_FieldCharStep, &FglFieldCharStep},
    {PRNIO_GetPrintMaxWidth, &MaxWidth},
    {PRNIO_GetPrintMaxHeight, &MaxHeight},
    {PRNIO_FieldFont, &FglFieldFont},
    {PRNIO_PrinterEnumFonts, &FglEnumFonts},
};

constexpr DriverModuleDef<FglSession> kModule{
    .builtinFactor = 80,
    .operations = kOperations,
    .usePrinterFunction = &UseFglPrinterFunction,
    .opened = &Opened,
    .cleanUp = &CleanUp,
    .closedNone = 1,
    .processAttach = &Attach,
    .builtinReady = &BuiltinReady,
};
using FglDriverModule = DriverModule<FglSession, kModule>;

}  // namespace

OVN_DRIVER_MODULE(FglDriverModule::Ops())

// The information dialog on the module's own session, for hosts that call it by name.
OVN_EXPORT PrnWord fnDriverInfo(void* parent) {
  return plat::GuardEntry(drvframe::kEntryModule, "fnDriverInfo", PrnWord{0}, [&]() -> PrnWord {
    if (!DriverFrameStart()) return 0;
    return FglDriverInfo(FglDriverModule::Builtin(), parent);
  });
}
