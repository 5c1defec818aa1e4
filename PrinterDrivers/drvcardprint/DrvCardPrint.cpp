// The card printer driver module: its operations on the driver frame.
#include "PrinterDrivers/drvcardprint/CardDriver.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "PrinterDrivers/shared/DriverModule.h"
#include "PrinterDrivers/shared/SharedOperations.h"

namespace {

void Opened(CardSession& s) { CardSessionOpened(*s.state); }
void BuiltinReady(CardState& z) { z.options = ParseCardOptions(""); }

void CleanUp(PRNIO_SESSION* s) {
  CardState& z = State(s);
  CardSessionClosing(z);
  CardClosePort(z);
  SessionReleasePorts(s);
  CardDropParamsPage(z);
}

// Text, barcodes and shapes come as pictures: the printer draws none of them.
PrnWord Accepted(PRNIO_SESSION*, const PrnWord*) { return 1; }
PrnWord NotPrinted(PRNIO_SESSION*, const PrnWord*) { return 0; }
PrnWord MaxWidth(PRNIO_SESSION* s, const PrnWord*) { return State(s).options.widthDots; }
PrnWord MaxHeight(PRNIO_SESSION* s, const PrnWord*) { return State(s).options.heightDots; }
// The origin is the field's own corner, whatever its turn.
PrnWord PrintOrigin(PRNIO_SESSION*, const PrnWord* a) {
  const auto* at = FromPrnWord<const PrnRect>(a[2]);
  auto* x = FromPrnWord<int>(a[3]);
  auto* y = FromPrnWord<int>(a[4]);
  if (!at || !x || !y) return 0;
  *x = at->left, *y = at->top;
  return 1;
}
PrnWord CharStep(PRNIO_SESSION*, const PrnWord* a) {
  if (auto* out = FromPrnWord<POINT>(a[5])) *out = POINT{0, 0};
  return 0;
}

int Attach(const std::filesystem::path& file) { return ModuleFileIs(file, "DRVCARDPRINT") ? 1 : 0; }

constexpr DriverOperation kOperations[] = {
    {PRNIO_StartPrintLabel, &CardStartPrintLabel},
    {PRNIO_NextLabel, &CardNextLabel},
    {PRNIO_EndPrintLabel, &CardEndPrintLabel},
    {PRNIO_pBitBlt, &CardBitBlt},
    {PRNIO_pBarCode, &Accepted},
    {PRNIO_pText, &Accepted},
    {PRNIO_pRectangle, &NotPrinted},
    {PRNIO_pLine, &NotPrinted},
    {PRNIO_pCircle, &NotPrinted},
    {PRNIO_ActualToPrinter, &SharedActualToPrinter},
    {PRNIO_PrinterToActual, &SharedPrinterToActual},
    {PRNIO_GetPrintOrigin, &PrintOrigin},
    {PRNIO_GetBarCodeWidth, &NotPrinted},
    {PRNIO_GetBarCodeHeight, &NotPrinted},
    {PRNIO_FieldCharStep, &CharStep},
    {PRNIO_GetPrintMaxWidth, &MaxWidth},
    {PRNIO_GetPrintMaxHeight, &MaxHeight},
    {PRNIO_FieldFont, &NotPrinted},
    {PRNIO_PrinterEnumFonts, &NotPrinted},
};

constexpr DriverModuleDef<CardSession> kModule{
    .builtinFactor = kCardDotsPer100,
    .operations = kOperations,
    .usePrinterFunction = &UseCardPrinterFunction,
    .opened = &Opened,
    .cleanUp = &CleanUp,
    .processAttach = &Attach,
    .builtinReady = &BuiltinReady,
};
using CardDriverModule = DriverModule<CardSession, kModule>;

}  // namespace

OVN_DRIVER_MODULE(CardDriverModule::Ops())
