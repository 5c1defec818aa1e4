// The receipt printer driver module: its operations on the driver frame.
#include <string>

#include "PrinterDrivers/drvreceipt/ReceiptDriver.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "PrinterDrivers/shared/DriverModule.h"
#include "PrinterDrivers/shared/SharedOperations.h"

namespace {

// A session answers with the defaults until a parameter text names a model.
void Opened(ReceiptSession& s) { ReceiptApply(*s.state, &s.base); }
void BuiltinReady(ReceiptState& z) { ReceiptApply(z, nullptr); }

void CleanUp(PRNIO_SESSION* s) {
  ReceiptClosePort(s);
  SessionReleasePorts(s);
  ReceiptDropParamsPage(State(s));
}


PrnWord MaxWidth(PRNIO_SESSION* s, const PrnWord*) { return State(s).settings.paperWidth; }
PrnWord MaxHeight(PRNIO_SESSION* s, const PrnWord*) { return State(s).settings.maxLength; }
// lines, boxes and circles are the engine's to draw as bitmaps
PrnWord Shape(PRNIO_SESSION*, const PrnWord*) { return 0; }

int Attach(const std::filesystem::path& file) { return ModuleFileIs(file, "DRVRECEIPT") ? 1 : 0; }

constexpr DriverOperation kOperations[] = {
    {PRNIO_StartPrintLabel, &ReceiptStartPrintLabel},
    {PRNIO_NextLabel, &ReceiptNextLabel},
    {PRNIO_EndPrintLabel, &ReceiptEndPrintLabel},
    {PRNIO_pBarCode, &ReceiptBarcodeField},
    {PRNIO_pBitBlt, &ReceiptBitBlt},
    {PRNIO_pText, &ReceiptText},
    {PRNIO_pRectangle, &Shape},
    {PRNIO_pLine, &Shape},
    {PRNIO_pCircle, &Shape},
    {PRNIO_ActualToPrinter, &SharedActualToPrinter},
    {PRNIO_PrinterToActual, &SharedPrinterToActual},
    {PRNIO_GetPrintMaxWidth, &MaxWidth},
    {PRNIO_GetPrintMaxHeight, &MaxHeight},
    {PRNIO_PrinterEnumFonts, &ReceiptEnumFonts},
    {PRNIO_GetBarCodeWidth, &ReceiptBarcodeWidth},
    {PRNIO_GetBarCodeHeight, &ReceiptBarcodeHeight},
    {PRNIO_FieldCharStep, &ReceiptFieldCharStep},
    {PRNIO_FieldFont, &ReceiptFieldFont},
    {PRNIO_GetPrintOrigin, &SharedGetPrintOrigin},
};

constexpr DriverModuleDef<ReceiptSession> kModule{
    .builtinFactor = 80,
    .operations = kOperations,
    .usePrinterFunction = &UseReceiptPrinterFunction,
    .opened = &Opened,
    .cleanUp = &CleanUp,
    .processAttach = &Attach,
    .builtinReady = &BuiltinReady,
};
using ReceiptDriverModule = DriverModule<ReceiptSession, kModule>;

}  // namespace

OVN_DRIVER_MODULE(ReceiptDriverModule::Ops())

// The information dialog, for hosts that call it by name.
OVN_EXPORT PrnWord fnDriverInfo(void* parent) {
  return plat::GuardEntry(drvframe::kEntryModule, "fnDriverInfo", PrnWord{0}, [&]() -> PrnWord {
    if (!DriverFrameStart()) return 0;
    return ReceiptInfoRequest(parent);
  });
}
