// The EPL driver module: its operations on the driver frame.
#include <string>

#include "PrinterDrivers/drvepl/EplDriver.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "PrinterDrivers/shared/DriverModule.h"
#include "PrinterDrivers/shared/SharedOperations.h"
#include "platform/WinMath.h"

namespace {

// A session answers as the default model until a parameter text names another.
void Opened(EplSession& s) { EplApply(*s.state, &s.base); }
void BuiltinReady(EplState& z) { EplApply(z, nullptr); }

void CleanUp(PRNIO_SESSION* s) {
  EplClosePort(s);
  SessionReleasePorts(s);
  EplDropParamsPage(State(s));
}

PrnWord ToPrinter(PRNIO_SESSION* s, const PrnWord* a) {
  const EplState& z = State(s);
  const PrnRect in = *FromPrnWord<const PrnRect>(a[1]);
  auto* out = FromPrnWord<PrnRect>(a[0]);
  out->left = EplToDotsX(z, in.left);
  out->top = EplToDotsY(z, in.top);
  out->right = out->left + EplToDotsX(z, in.right - in.left);
  out->bottom = out->top + EplToDotsY(z, in.bottom - in.top);
  return 1;
}

PrnWord ToActual(PRNIO_SESSION* s, const PrnWord* a) {
  const EplState& z = State(s);
  const PrnRect in = *FromPrnWord<const PrnRect>(a[1]);
  auto* out = FromPrnWord<PrnRect>(a[0]);
  const int fh = z.settings.horizontal, fv = z.settings.vertical;
  out->left = plat::MulDiv(in.left, 100, fh);
  out->top = plat::MulDiv(in.top, 100, fv);
  out->right = out->left + plat::MulDiv(in.right - in.left, 100, fh);
  out->bottom = out->top + plat::MulDiv(in.bottom - in.top, 100, fv);
  return 1;
}

PrnWord MaxWidth(PRNIO_SESSION* s, const PrnWord*) { return State(s).settings.maxWidth; }
PrnWord MaxHeight(PRNIO_SESSION* s, const PrnWord*) { return State(s).settings.maxLength; }
PrnWord Circle(PRNIO_SESSION*, const PrnWord*) { return 0; }

int Attach(const std::filesystem::path& file) { return ModuleFileIs(file, "DRVEPL") ? 1 : 0; }

constexpr DriverOperation kOperations[] = {
    {PRNIO_StartPrintLabel, &EplStartPrintLabel},
    {PRNIO_NextLabel, &EplNextLabel},
    {PRNIO_EndPrintLabel, &EplEndPrintLabel},
    {PRNIO_pBarCode, &EplBarcode},
    {PRNIO_pBitBlt, &EplBitBlt},
    {PRNIO_pText, &EplText},
    {PRNIO_pRectangle, &EplRectangle},
    {PRNIO_pLine, &EplLine},
    {PRNIO_pCircle, &Circle},
    {PRNIO_ActualToPrinter, &ToPrinter},
    {PRNIO_PrinterToActual, &ToActual},
    {PRNIO_GetPrintMaxWidth, &MaxWidth},
    {PRNIO_GetPrintMaxHeight, &MaxHeight},
    {PRNIO_PrinterEnumFonts, &EplEnumFonts},
    {PRNIO_GetBarCodeWidth, &EplBarcodeWidth},
    {PRNIO_GetBarCodeHeight, &EplBarcodeHeight},
    {PRNIO_FieldCharStep, &EplFieldCharStep},
    {PRNIO_FieldFont, &EplFieldFont},
};

constexpr DriverModuleDef<EplSession> kModule{
    .operations = kOperations,
    .usePrinterFunction = &UseEplPrinterFunction,
    .opened = &Opened,
    .cleanUp = &CleanUp,
    .processAttach = &Attach,
    .builtinReady = &BuiltinReady,
};
using EplDriverModule = DriverModule<EplSession, kModule>;

}  // namespace

OVN_DRIVER_MODULE(EplDriverModule::Ops())
