// The ZE4000 driver module: its operations on the driver frame.
#include "PrinterDrivers/drvze4000/Ze4000Driver.h"
#include "PrinterDrivers/drvze4000/Ze4000Texts.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "PrinterDrivers/shared/DriverModule.h"
#include "PrinterDrivers/shared/SharedOperations.h"

namespace {

void Opened(Ze4000Session& s) {
  Ze4000Apply(*s.state);
  s.state->texts = LoadZe4000Texts(DriverModuleFile().parent_path());
  Ze4000LoadServicePanel(*s.state, DriverModuleFile().parent_path());
}

void CleanUp(PRNIO_SESSION* s) {
  Ze4000ClosePort(s);
  SessionReleasePorts(s);
  Ze4000DropParamsPage(State(s));
  Ze4000FreeServicePanel(State(s));
  State(s).texts = {};
}

int MaxDots(PRNIO_SESSION* s, int units) { return ActualToDots(units, s); }
PrnWord MaxWidth(PRNIO_SESSION* s, const PrnWord*) { return MaxDots(s, State(s).Model().maxWidth); }
PrnWord MaxHeight(PRNIO_SESSION* s, const PrnWord*) { return MaxDots(s, State(s).Model().maxLength); }

void BuiltinReady(Ze4000State& z) { Ze4000Apply(z); }

constexpr DriverOperation kOperations[] = {
    {PRNIO_StartPrintLabel, &Ze4000StartPrintLabel},
    {PRNIO_NextLabel, &Ze4000NextLabel},
    {PRNIO_EndPrintLabel, &Ze4000EndPrintLabel},
    {PRNIO_pBarCode, &Ze4000Barcode},
    {PRNIO_pBitBlt, &Ze4000BitBlt},
    {PRNIO_pText, &Ze4000Text},
    {PRNIO_pRectangle, &Ze4000Rectangle},
    {PRNIO_pLine, &Ze4000Line},
    {PRNIO_pCircle, &Ze4000Circle},
    {PRNIO_ActualToPrinter, &SharedActualToPrinter},
    {PRNIO_PrinterToActual, &SharedPrinterToActual},
    {PRNIO_GetPrintMaxWidth, &MaxWidth},
    {PRNIO_GetPrintMaxHeight, &MaxHeight},
    {PRNIO_PrinterEnumFonts, &Ze4000EnumFonts},
    {PRNIO_GetBarCodeWidth, &Ze4000BarcodeWidth},
    {PRNIO_GetBarCodeHeight, &Ze4000BarcodeHeight},
    {PRNIO_FieldCharStep, &Ze4000FieldCharStep},
    {PRNIO_FieldFont, &Ze4000FieldFont},
};

constexpr DriverModuleDef<Ze4000Session> kModule{
    .builtinFactor = 118,
    .operations = kOperations,
    .usePrinterFunction = &UseZe4000PrinterFunction,
    .opened = &Opened,
    .cleanUp = &CleanUp,
    .builtinReady = &BuiltinReady,
};
using Ze4000DriverModule = DriverModule<Ze4000Session, kModule>;

}  // namespace

OVN_DRIVER_MODULE(Ze4000DriverModule::Ops())

// The information dialog on the module's own session, for hosts that call it by name.
OVN_EXPORT PrnWord fnDriverInfo(void* parent) {
  return plat::GuardEntry(drvframe::kEntryModule, "fnDriverInfo", PrnWord{0}, [&]() -> PrnWord {
    if (!DriverFrameStart()) return 0;
    Ze4000State& z = Ze4000DriverModule::BuiltinState();
    if (!z.texts.Loaded()) z.texts = LoadZe4000Texts(DriverModuleFile().parent_path());  // kept for the module's life
    return Ze4000DriverInfo(z, parent);
  });
}
