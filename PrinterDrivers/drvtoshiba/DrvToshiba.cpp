// The TEC driver module: its operations on the driver frame.
#include <cctype>
#include <string>

#include "PrinterDrivers/drvtoshiba/TecDriver.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "PrinterDrivers/shared/DriverModule.h"
#include "PrinterDrivers/shared/SharedOperations.h"

namespace {

// A session answers as the default model until a parameter text names another.
void Opened(TecSession& s) {
  TecApply(*s.state, &s.base);
}
void BuiltinReady(TecState& z) { TecApply(z, nullptr); }

void CleanUp(PRNIO_SESSION* s) {
  TecClosePort(s);
  SessionReleasePorts(s);
  TecDropParamsPage(State(s));
}

// Label units are the printer's units: the rectangle stays as it is.
PrnWord Copy(PRNIO_SESSION*, const PrnWord* a) {
  *FromPrnWord<PrnRect>(a[0]) = *FromPrnWord<const PrnRect>(a[1]);
  return 1;
}

PrnWord MaxWidth(PRNIO_SESSION* s, const PrnWord*) { return State(s).Model().maxWidth; }
PrnWord MaxHeight(PRNIO_SESSION* s, const PrnWord*) { return State(s).Model().maxLength; }
PrnWord Circle(PRNIO_SESSION*, const PrnWord*) { return 0; }

int Attach(const std::filesystem::path& file) {
  std::string base = file.filename().string();
  base = base.substr(0, base.find('.'));
  for (char& c : base) c = char(std::toupper(static_cast<unsigned char>(c)));
  return base == "DRVTOSHIBA" ? 1 : 0;
}

constexpr DriverOperation kOperations[] = {
    {PRNIO_StartPrintLabel, &TecStartPrintLabel},
    {PRNIO_NextLabel, &TecNextLabel},
    {PRNIO_EndPrintLabel, &TecEndPrintLabel},
    {PRNIO_pBarCode, &TecBarcode},
    {PRNIO_pBitBlt, &TecBitBlt},
    {PRNIO_pText, &TecText},
    {PRNIO_pRectangle, &TecRectangle},
    {PRNIO_pLine, &TecLine},
    {PRNIO_pCircle, &Circle},
    {PRNIO_ActualToPrinter, &Copy},
    {PRNIO_PrinterToActual, &Copy},
    {PRNIO_GetPrintMaxWidth, &MaxWidth},
    {PRNIO_GetPrintMaxHeight, &MaxHeight},
    {PRNIO_PrinterEnumFonts, &TecEnumFonts},
    {PRNIO_GetBarCodeWidth, &TecBarcodeWidth},
    {PRNIO_GetBarCodeHeight, &TecBarcodeHeight},
    {PRNIO_FieldCharStep, &TecFieldCharStep},
    {PRNIO_FieldFont, &TecFieldFont},
    {PRNIO_GetPrintOrigin, &TecPrintOrigin},
};

constexpr DriverModuleDef<TecSession> kModule{
    .operations = kOperations,
    .usePrinterFunction = &UseTecPrinterFunction,
    .opened = &Opened,
    .cleanUp = &CleanUp,
    .processAttach = &Attach,
    .builtinReady = &BuiltinReady,
};
using TecDriverModule = DriverModule<TecSession, kModule>;

}  // namespace

OVN_DRIVER_MODULE(TecDriverModule::Ops())
