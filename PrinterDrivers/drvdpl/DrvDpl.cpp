// The DPL driver module: its operations on the driver frame.
#include "PrinterDrivers/drvdpl/DplDriver.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "PrinterDrivers/shared/DriverModule.h"

namespace {

void CleanUp(PRNIO_SESSION* s) {
  DplClosePort(s);
  SessionReleasePorts(s);
  DplDropParamsPage(State(s));
}

// The driver works in label units: rectangles pass unchanged.
PrnWord CopyRect(PRNIO_SESSION*, const PrnWord* a) {
  auto* out = FromPrnWord<PrnRect>(a[0]);
  const auto* in = FromPrnWord<const PrnRect>(a[1]);
  if (!out || !in) return 0;
  *out = *in;
  return 1;
}

PrnWord MaxWidth(PRNIO_SESSION* s, const PrnWord*) {
  DplState& z = State(s);
  DplReady(z);
  return z.derived.maxWidth;
}
PrnWord MaxHeight(PRNIO_SESSION* s, const PrnWord*) {
  DplState& z = State(s);
  DplReady(z);
  return z.derived.maxLength;
}
PrnWord Circle(PRNIO_SESSION*, const PrnWord*) { return 0; }

int Attach(const std::filesystem::path& file) { return DplModuleNameAccepted(file.filename().string()); }

constexpr DriverOperation kOperations[] = {
    {PRNIO_StartPrintLabel, &DplStartPrintLabel},
    {PRNIO_NextLabel, &DplNextLabel},
    {PRNIO_EndPrintLabel, &DplEndPrintLabel},
    {PRNIO_pBarCode, &DplBarcode},
    {PRNIO_pBitBlt, &DplBitBlt},
    {PRNIO_pText, &DplText},
    {PRNIO_pRectangle, &DplRectangle},
    {PRNIO_pLine, &DplLine},
    {PRNIO_pCircle, &Circle},
    {PRNIO_ActualToPrinter, &CopyRect},
    {PRNIO_PrinterToActual, &CopyRect},
    {PRNIO_GetPrintMaxWidth, &MaxWidth},
    {PRNIO_GetPrintMaxHeight, &MaxHeight},
    {PRNIO_PrinterEnumFonts, &DplEnumFonts},
    {PRNIO_GetBarCodeWidth, &DplBarcodeWidth},
    {PRNIO_GetBarCodeHeight, &DplBarcodeHeight},
    {PRNIO_FieldCharStep, &DplFieldCharStep},
    {PRNIO_FieldFont, &DplFieldFont},
};

constexpr DriverModuleDef<DplSession> kModule{
    .operations = kOperations,
    .usePrinterFunction = &UseDplPrinterFunction,
    .cleanUp = &CleanUp,
    .processAttach = &Attach,
};
using DplDriverModule = DriverModule<DplSession, kModule>;

}  // namespace

OVN_DRIVER_MODULE(DplDriverModule::Ops())

// The size of a printer font in label units (width, height) on the module's own session.
// The engine does not use it; it is exported by name.
OVN_EXPORT PrnWord GetPrinterFontSize(std::int32_t* out, int font, int xValue, int yValue) {
  return drvframe::PrinterFontSizeEntry(out, [&](int* width, int* height) {
    DplPrinterFontSize(DplDriverModule::BuiltinState(), font, xValue, yValue, width, height);
  });
}
